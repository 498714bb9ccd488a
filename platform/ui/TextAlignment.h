// Where a text label's lines sit inside its box: vertical part first, as content authors name it.
#pragma once

namespace ff {

enum class TextAlignment : int {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

}  // namespace ff

// Control schemes the tutorial can show; this game steers by a sideways drag.
#pragma once

namespace ff {

enum class ControllerType : int {
  DragSideWays = 0,
  DragFourWays = 1,
  TapToStart = 2,
  HoldToPlay = 3,
};

}  // namespace ff

// Which way the screen is held. The front-ends report only a size, so the orientation is read from it:
// taller than wide is portrait.
#pragma once

namespace ff {

enum class ScreenOrientation : int {
  Portrait = 0,
  LandscapeLeft = 1,
};

}  // namespace ff

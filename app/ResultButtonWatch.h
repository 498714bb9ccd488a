// Watches the result screen's button as a player sees it: it grows in after the screen has come up,
// and a player presses it once it stands still on the screen. Both headless players use it.
#pragma once

#include <optional>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace ff {
class Engine;
}

namespace ff::app {

class ResultButtonWatch {
 public:
  // Frames the button keeps its place and size before it counts as shown.
  static constexpr int SteadyFrames = 3;

  // Call once a frame: the button where it stands once it is shown, or none while no result screen
  // is up or its button is still appearing.
  std::optional<Rect> Look(Engine& engine);
  void Forget() { steady_ = 0; }

 private:
  Rect last_{};
  int steady_ = 0;
};

}  // namespace ff::app

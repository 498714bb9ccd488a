// The button motion both result screens share: the rewarded button grows in and then pulses for as
// long as the screen is up; the normal one grows in late, so the rewarded choice is seen first.
#pragma once

#include "platform/tween/Tween.h"

namespace ff {

class SceneObject;

class ResultButtons {
 public:
  static void GrowIn(SceneObject& rewarded, SceneObject& normal);
  // Stops the pulse and a pending grow-in without completing them, then shrinks both buttons away.
  // Returns the normal button's shrink, whose end closes the fail screen.
  static Tween Shrink(SceneObject& rewarded, SceneObject& normal, float normalDuration);
};

}  // namespace ff

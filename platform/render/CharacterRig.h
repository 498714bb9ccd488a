// A runner drawn from primitives: torso, head, arms and legs posed from the animation state
// machine's pose and phase. Parts are placed in the body's own space (the body capsule spans y -1
// to 1), so the rig follows whatever moves, turns or scales the body.
#pragma once

#include <string>
#include <vector>

#include "platform/anim/AnimatorPose.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ff {

class CharacterRig {
 public:
  struct Part {
    const char* mesh = "Capsule";
    Mat4 local{1.0f};
    Color color = Color::White();
  };

  // The body's colour paints the torso and arms; the legs are a darker shade of it and the head is skin.
  static std::vector<Part> Pose(AnimatorPose pose, float phase, const Color& bodyColor);
};

}  // namespace ff

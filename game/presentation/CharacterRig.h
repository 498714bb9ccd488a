// A runner drawn from primitives: torso, head, arms and legs posed from the animation state
// machine's pose and phase. Parts are placed in the body's own space (the body capsule spans y -1
// to 1), so the rig follows whatever moves, turns or scales the body.
#pragma once

#include <vector>

#include "platform/anim/AnimatorPose.h"
#include "platform/math/Color.h"
#include "platform/render/RenderSystem.h"

namespace ff {

class CharacterRig {
 public:
  // The name content's mesh rules give a runner's body.
  static constexpr const char* MeshName = "Character";

  // The body's colour paints the torso and arms; the legs are a darker shade of it and the head is
  // skin. `pose` is one of RunnerPose's; anything else stands idle.
  static void Pose(AnimatorPose pose, float phase, const Color& bodyColor, std::vector<RenderSystem::PosedPart>& parts);
};

}  // namespace ff

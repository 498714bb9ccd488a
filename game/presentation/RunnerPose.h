// The body poses a runner's (and a chasing enemy's) animation states show. The machine carries them
// as numbers; CharacterRig draws them.
#pragma once

#include "platform/anim/AnimatorPose.h"

namespace ff {

struct RunnerPose {
  static constexpr AnimatorPose None = NoPose;
  static constexpr AnimatorPose Idle = 1;
  static constexpr AnimatorPose Run = 2;
  static constexpr AnimatorPose Fall = 3;  // falling without wings: arms out, body tilted
  static constexpr AnimatorPose Win = 4;
  static constexpr AnimatorPose Glide = 5;     // on the wings: leaning forward, arms spread wide
  static constexpr AnimatorPose KnockBack = 6;  // thrown back by a trap; its phase runs 0 to 1 once
};

}  // namespace ff

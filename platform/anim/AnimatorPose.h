// The body poses a character's state can show. The renderer picks the clip by pose, so a machine's
// state names stay free for content authors.
#pragma once

namespace ff {

enum class AnimatorPose : int {
  None = 0,  // a state with nothing to show (helper states, wings)
  Idle = 1,
  Run = 2,
  Fall = 3,  // falling and gliding share one pose: arms out, body tilted
  Win = 4,
};

}  // namespace ff

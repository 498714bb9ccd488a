// The animations the game logic asks a character for; CharAnimator maps each to a machine parameter.
#pragma once

namespace ff {

enum class Animation : int {
  Idle = 0,
  Move = 1,
  Win = 2,
  Fall = 3,
};

}  // namespace ff

// Kinds of game the interface can be built for; this game is a race.
#pragma once

namespace ff {

enum class GameType : int {
  Normal = 0,
  Race = 1,
};

}  // namespace ff

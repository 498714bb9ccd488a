// The session's scene states; only SceneManager writes the current one.
#pragma once

namespace ff {

enum class SceneState : int {
  MainMenu = 0,
  InGame = 1,
  DeadStage = 2,
  WinStage = 3,
};

const char* SceneStateName(SceneState state);

}  // namespace ff

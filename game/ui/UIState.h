// The interface states. Preload is only the state before the first screen has appeared.
#pragma once

namespace ff {

enum class UIState : int {
  Preload = 0,
  MainMenu = 1,
  InGame = 2,
  FailLevel = 3,
  SucessLevel = 4,
};

const char* UIStateName(UIState state);

}  // namespace ff

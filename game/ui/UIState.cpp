// Names of the interface states, as the event log writes them.
#include "game/ui/UIState.h"

namespace ff {

const char* UIStateName(UIState state) {
  switch (state) {
    case UIState::Preload: return "Preload";
    case UIState::MainMenu: return "MainMenu";
    case UIState::InGame: return "InGame";
    case UIState::FailLevel: return "FailLevel";
    case UIState::SucessLevel: return "SucessLevel";
  }
  return "?";
}

}  // namespace ff

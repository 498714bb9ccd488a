// The stand-in interface controller: immediate states, recorded requests, and the result buttons.
#include "game/ui/GUIManager.h"

#include <stdexcept>
#include <string>

#include "game/flow/LevelManager.h"
#include "game/flow/SceneManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "game/services/UISound.h"
#include "platform/core/Engine.h"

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

void GUIManager::FindPeers() {
  levelManager = scene().FindComponentWithTag<LevelManager>("LevelManager");
  sceneManager = scene().FindComponentWithTag<SceneManager>("SceneManager");
  audioManager = scene().FindComponentWithTag<AudioManager>("AudioManager");
}

void GUIManager::OnStart() {
  FindPeers();
  SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
}

void GUIManager::SetUIState(UIState uiState, bool delayBeforeTransition, float levelCoinCollectedAmount,
                            float gainedMultiplier) {
  PlayerPreferences& record = PlayerPreferences::Instance();
  CurrentLevel = record.GetLevel();
  CurrentCoinAmount = record.coins();
  switch (uiState) {
    case UIState::MainMenu:
      coinCounter_ = CurrentCoinAmount;
      _buttonState = false;
      break;
    case UIState::InGame:
      coinCounter_ = 0;
      _buttonState = false;
      break;
    case UIState::FailLevel:
    case UIState::SucessLevel:
      // The screen is up at once, so it takes its one press from now on.
      _buttonState = true;
      break;
    default:
      throw std::out_of_range("uiState: " + std::to_string(static_cast<int>(uiState)));
  }
  guiActiveState = uiState;
  stateRequests_.push_back(
      {uiState, delayBeforeTransition, levelCoinCollectedAmount, gainedMultiplier, engine().time().Now()});
  EventLog& log = engine().Service<EventLog>();
  if (uiState == UIState::SucessLevel) {
    log.Record("ui_state", {{"state", UIStateName(uiState)},
                            {"coins", levelCoinCollectedAmount},
                            {"multiplier", gainedMultiplier}});
  } else {
    log.Record("ui_state", {{"state", UIStateName(uiState)}});
  }
}

void GUIManager::SetPlayer(Transform& player) { _playerTransform = player.gameObject(); }

void GUIManager::UpdateRacingPos(int playerPos) {
  racingPos_ = playerPos;
  ++racingPosUpdates_;
}

void GUIManager::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier,
                                    bool textActive, bool centerPlayer, Vec3 fromPosition) {
  collectibleRequests_.push_back(
      {amountToAdd, iconSpreadFactor, animSpeedMultiplier, textActive, centerPlayer, fromPosition});
  coinCounter_ += amountToAdd;
}

void GUIManager::AddFloatingText(float amountToAdd, float textAnimDuration, Vec3 textStartPos) {
  floatingTexts_.push_back({amountToAdd, textAnimDuration, textStartPos});
}

void GUIManager::LevelSuccessButtons(ButtonType buttonType) {
  if (!_buttonState) return;
  _buttonState = false;
  if (buttonType != ButtonType::Rewarded && buttonType != ButtonType::Normal) {
    throw std::out_of_range("buttonType: " + std::to_string(static_cast<int>(buttonType)));
  }
  if (!sceneManager) FindPeers();
  sceneManager->EndSession();
  levelManager->OnLevelSuccess();
  SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
  if (audioManager) audioManager->Play(UISound::Button);
}

void GUIManager::LevelFailButtons(ButtonType buttonType) {
  if (!_buttonState) return;
  _buttonState = false;
  if (buttonType != ButtonType::Rewarded && buttonType != ButtonType::Normal) {
    throw std::out_of_range("buttonType: " + std::to_string(static_cast<int>(buttonType)));
  }
  if (!sceneManager) FindPeers();
  sceneManager->EndSession();
  levelManager->OnLevelFail();
  SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
  if (audioManager) audioManager->Play(UISound::Button);
}

bool GUIManager::PressResultButton(ButtonType buttonType) {
  if (!_buttonState) return false;
  if (guiActiveState == UIState::SucessLevel) {
    LevelSuccessButtons(buttonType);
    return true;
  }
  if (guiActiveState == UIState::FailLevel) {
    LevelFailButtons(buttonType);
    return true;
  }
  return false;
}

// The debug keys of the real interface, so a headless script can reach every state.
void GUIManager::Update() {
  const Input& input = engine().input();
  if (input.KeyPressed(Key::J)) SetUIState(UIState::SucessLevel, true, 15.0f, 7.0f);
  if (input.KeyPressed(Key::K) && audioManager) audioManager->PlayWingCollectedAudio(1.0f);
  if (input.KeyPressed(Key::G)) SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
  if (input.KeyPressed(Key::H)) SetUIState(UIState::InGame, true, 0.0f, 1.0f);
}

}  // namespace ff

// The interface controller as the race needs it before the real screens exist: every state request
// takes effect at once (no sections, no transitions), and what was asked is kept so that tests and
// the headless runner can see it. The result buttons end the session exactly as the real screens do.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/ui/ButtonType.h"
#include "game/ui/ControllerType.h"
#include "game/ui/GameType.h"
#include "game/ui/UIState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"

namespace ff {

class AnimationManager;
class AudioManager;
class LevelManager;
class SceneManager;

class GUIManager : public Cloneable<GUIManager> {
 public:
  // One accepted state request, as it was made.
  struct StateRequest {
    UIState state = UIState::Preload;
    bool delayBeforeTransition = true;
    float levelCoinCollectedAmount = 0.0f;
    float gainedMultiplier = 1.0f;
    double time = 0.0;
  };
  struct CollectibleRequest {
    int amountToAdd = 1;
    float iconSpreadFactor = -200.0f;
    float animSpeedMultiplier = 1.0f;
    bool textActive = true;
    bool centerPlayer = true;
    Vec3 fromPosition{0.0f};
  };
  struct FloatingTextRequest {
    float amountToAdd = 0.0f;
    float textAnimDuration = 0.0f;
    Vec3 textStartPos{0.0f};
  };

  static constexpr float DefaultCollectibleSpreadFactor = -200.0f;
  static constexpr ff::GameType GameType = ff::GameType::Race;
  static constexpr ff::ControllerType ControllerType = ff::ControllerType::DragSideWays;

  int CurrentLevel = 1;
  int CurrentCoinAmount = 0;
  Ref<LevelManager> levelManager;
  Ref<SceneManager> sceneManager;
  Ref<AudioManager> audioManager;
  std::array<std::string, 4> _successTexts{"Great!", "Awesome!", "Perfect!", "Success!"};
  std::array<std::string, 3> _failTexts{"Unlucky", "Failed", "Try Again"};
  Ref<SceneObject> _playerTransform;
  UIState guiActiveState = UIState::Preload;

  // Throws std::out_of_range naming "uiState" for Preload or a value outside the enumeration.
  void SetUIState(UIState uiState, bool delayBeforeTransition = true, float levelCoinCollectedAmount = 0.0f,
                  float gainedMultiplier = 1.0f);
  void SetPlayer(Transform& player);
  void UpdateRacingPos(int playerPos);
  void AddCollectibleToUI(int amountToAdd = 1, float iconSpreadFactor = DefaultCollectibleSpreadFactor,
                          float animSpeedMultiplier = 1.0f, bool textActive = true, bool centerPlayer = true,
                          Vec3 fromPosition = Vec3(0.0f));
  void AddFloatingText(float amountToAdd, float textAnimDuration, Vec3 textStartPos);

  // The click handlers of the result buttons: one press per result screen.
  void LevelSuccessButtons(ButtonType buttonType);
  void LevelFailButtons(ButtonType buttonType);
  // What a finger on the shown result screen's button would do; false when no result screen is up
  // or it has taken its press already.
  bool PressResultButton(ButtonType buttonType = ButtonType::Normal);
  bool buttonState() const { return _buttonState; }

  // --- what was asked, for tests and the event log
  const std::vector<StateRequest>& stateRequests() const { return stateRequests_; }
  int racingPos() const { return racingPos_; }
  int racingPosUpdates() const { return racingPosUpdates_; }
  // The coin counter as it would read: the stored total in the menu, the level's coins in play.
  int coinCounter() const { return coinCounter_; }
  const std::vector<CollectibleRequest>& collectibleRequests() const { return collectibleRequests_; }
  const std::vector<FloatingTextRequest>& floatingTexts() const { return floatingTexts_; }

 protected:
  void OnStart() override;
  void Update() override;

 private:
  void FindPeers();

  bool _buttonState = false;
  std::vector<StateRequest> stateRequests_;
  std::vector<CollectibleRequest> collectibleRequests_;
  std::vector<FloatingTextRequest> floatingTexts_;
  int racingPos_ = 0;
  int racingPosUpdates_ = 0;
  int coinCounter_ = 0;
};

}  // namespace ff

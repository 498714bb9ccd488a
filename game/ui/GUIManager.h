// The behaviour that drives the game's screen-space interface: it owns every section (level map,
// controls tutorial, progress section, coin counter with its floating amount label, dimmer and the two
// result screens), moves the interface between the states of UIState on request, and turns a press on
// a result button into the end of the game session. It sits on the canvas object tagged "GUIManager".
//
// A state request is dropped while a section is appearing (_isTransition); guiActiveState changes only
// once the requested state's sections have finished appearing, which is what lets a touch start play.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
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
class Button;
class CollectibleSection;
class ControllerSection;
class DimBg;
class LevelFailedSection;
class LevelManager;
class LevelProgressSection;
class LevelSuccessSection;
class LevelsSection;
class SceneManager;
class SettingsSection;
class Slider;
class Sprite;

class GUIManager : public Cloneable<GUIManager> {
 public:
  using Action = std::function<void()>;

  // What was asked of the interface, for the headless runner, the event log and tests.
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

  static constexpr int LevelCount = 5;
  static constexpr float UiNotSpecificAnimDuration = 0.5f;
  static constexpr float NonRewardedButtonDelay = 1.5f;
  static constexpr const char* LevelFailedSectionUiObjName = "LevelFailedSection";
  static constexpr float RewardedCoinMultiplier = 4.0f;
  static constexpr const char* LevelSuccessSectionUiObjName = "LevelSuccessSection";
  static constexpr ff::GameType GameType = ff::GameType::Race;
  static constexpr const char* LevelProgressSectionObjName = "CurrentLevelProgress";
  static constexpr const char* CollectibleUiObjName = "CollectibleSection";
  static constexpr float AddCollectibleAnimDuration = 1.5f;
  static constexpr float DefaultCollectibleSpreadFactor = -200.0f;
  static constexpr int MaxIconAmount = 20;
  static constexpr ff::ControllerType ControllerType = ff::ControllerType::DragSideWays;
  static constexpr const char* ControllerUiTitle = "DRAG TO MOVE";
  static constexpr float ControllSectionFadeInDuration = 0.5f;
  static constexpr float ControllerUiFingerSpeed = 1.0f;
  static constexpr const char* ControllerUiObjName = "ControllerSection";
  static constexpr float LevelsAnimDuration = 0.25f;
  static constexpr const char* LevelsSectionObjName = "LevelsSection";
  static constexpr bool BossLevelActive = true;
  static constexpr bool KeysLevelsActive = true;
  static constexpr int KeyLevelsDivider = 2;
  static constexpr const char* DimObjBgName = "DIMBg";
  static constexpr float DimDuration = 0.25f;
  static constexpr float DimAmount = 0.5f;

  GUIManager();
  // A copy carries the settings only; its sections are found again when it is created.
  GUIManager(const GUIManager& o);
  ~GUIManager() override;

  int CurrentLevel = 1;
  int CurrentCoinAmount = 0;
  Ref<LevelManager> levelManager;
  Ref<SceneManager> sceneManager;
  Ref<AudioManager> audioManager;
  std::array<std::string, 4> _successTexts{"Great!", "Awesome!", "Perfect!", "Success!"};
  std::array<std::string, 3> _failTexts{"Unlucky", "Failed", "Try Again"};
  Ref<AnimationManager> _animManager;
  Ref<AudioManager> _audioManager;
  Ref<SceneObject> _mainCamera;
  Ref<SceneObject> _playerTransform;
  // Per interface rather than class-wide: the engine keeps no global state, and there is one
  // interface per scene.
  bool _isTransition = false;
  UIState guiActiveState = UIState::Preload;
  bool _floatingTextOnGoing = false;
  Ref<Button> _rewardedSuccessButton, _rewardedFailButton, _normalSuccessButton, _normalFailButton;
  bool _buttonState = false;
  Ref<SceneObject> _levelFailedSectionUi;
  Ref<SceneObject> _levelSuccessSectionUi;
  Ref<SceneObject> _levelProgressSectionUi;
  Ref<SceneObject> _collectibleUi, _collectibleUiText, _collectibleUiBg, _collectibleUiIcon;
  Ref<SceneObject> _controllerUi;
  std::shared_ptr<const Sprite> _levelCompletedSprite, _levelNextSprite, _levelCurrentSprite;
  Ref<SceneObject> _levelsSectionUi;
  Ref<SceneObject> _dimBgPanel;

  Slider* LevelProgressBar() const;
  void SetLevelProgressBar(Slider* slider);

  // Throws std::out_of_range naming "uiState" for Preload or a value outside the enumeration (after
  // CurrentLevel and CurrentCoinAmount were refreshed). Dropped without a trace during a transition.
  void SetUIState(UIState uiState, bool delayBeforeTransition = true, float levelCoinCollectedAmount = 0.0f,
                  float gainedMultiplier = 1.0f);
  void SetPlayer(Transform& player);
  static void GuiActiveState(bool activeState, SceneObject& guiName);

  // The result buttons' click handlers: one press per shown result screen.
  void LevelSuccessButtons(ButtonType buttonType);
  void LevelFailButtons(ButtonType buttonType);

  // --- result screens
  void InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier);
  void InitLevelFailedSectionUi();
  void KillLevelSuccessSectionUi();
  void KillLevelFailedSectionUi();
  // --- in-game display
  void InitLevelProgressSection();
  void KillLevelProgressSection();
  void UpdateRacingPos(int playerPos);
  void InitCollectibleSection();
  // A coin icon that has landed on the counter goes back to where the flying icons come from.
  void HandBackFlyingIcon(SceneObject& icon);
  void KillCollectibleSection();
  void ResetCoinNumerator(int amount = 0);
  void CollectibleUpdatedAnim();
  void AddCollectibleToUI(int amountToAdd = 1, float iconSpreadFactor = DefaultCollectibleSpreadFactor,
                          float animSpeedMultiplier = 1.0f, bool textActive = true, bool centerPlayer = true,
                          Vec3 fromPosition = Vec3(0.0f));
  // The success screen's coins: they fly like AddCollectibleToUI's (scatter 100, speed 1), but the
  // counter runs up to the balance they will make, CurrentCoinAmount + earned, and not to the level's
  // coins it showed during play plus the earned amount, which the balance never reaches.
  void AddEarnedCoinsToUI(int earned, Vec3 fromPosition);
  void AddFloatingText(float amountToAdd, float textAnimDuration, Vec3 textStartPos);
  void FloatingTextComplete();
  // --- level map, tutorial, dimmer
  void InitLevelsSection();
  void KillLevelsSection();
  void InitControlsSection();
  void KillControlsSection();
  static void KillObjAnimLoop(std::string_view animName);
  // --- settings (the main menu's button and its panel)
  void InitSettingsSection();
  void KillSettingsSection();
  SettingsSection& settings() { return *settings_; }
  // A press at this screen point belongs to the interface's own controls (the settings button, or
  // anything while the settings panel is up), so it must not start play.
  bool ClaimsPress(Vec2 screenPoint) const;
  void DoDimBg(Action doOnComplete = nullptr);
  void KillDimBg();

  // --- for the autopilot and tests
  // The middle of the shown result screen's button in screen pixels, where a finger would tap it;
  // false when no result screen is up.
  bool ResultButtonScreenPoint(ButtonType buttonType, Vec2& point) const;
  // What a press on the shown result screen's button does; false when no result screen is up or it
  // has taken its press already.
  bool PressResultButton(ButtonType buttonType = ButtonType::Normal);
  bool buttonState() const { return _buttonState; }
  const std::vector<StateRequest>& stateRequests() const { return stateRequests_; }
  const std::vector<CollectibleRequest>& collectibleRequests() const { return collectibleRequests_; }
  const std::vector<FloatingTextRequest>& floatingTexts() const { return floatingTexts_; }
  int racingPos() const { return racingPos_; }
  int racingPosUpdates() const { return racingPosUpdates_; }
  // The count the coin counter shows once its running count-up has ended.
  int coinCounter() const;

  // Screen point of a world position through the main camera (the point itself without a camera).
  Vec3 WorldToScreen(const Vec3& world) const;
  // Canvas units to screen pixels: the offsets of the screens are authored against 1080 x 1920.
  float CanvasScale() const;

 protected:
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  bool CallMethod(std::string_view method) override;

 private:
  void FindPeers();
  void EndSessionWith(bool success, ButtonType buttonType);
  // Ends the session with its credit times `creditFactor`, records the outcome, back to the map.
  void CloseSession(bool success, float creditFactor);

  std::unique_ptr<LevelSuccessSection> success_;
  std::unique_ptr<LevelFailedSection> failed_;
  std::unique_ptr<LevelProgressSection> progress_;
  std::unique_ptr<CollectibleSection> collectible_;
  std::unique_ptr<LevelsSection> levels_;
  std::unique_ptr<ControllerSection> controller_;
  std::unique_ptr<DimBg> dim_;
  std::unique_ptr<SettingsSection> settings_;
  Ref<Slider> levelProgressBar_;
  std::vector<StateRequest> stateRequests_;
  std::vector<CollectibleRequest> collectibleRequests_;
  std::vector<FloatingTextRequest> floatingTexts_;
  int racingPos_ = 0;
  int racingPosUpdates_ = 0;
};

}  // namespace ff

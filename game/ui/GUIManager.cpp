// The interface's state machine, its set-up and the result buttons; the sections do the showing.
#include "game/ui/GUIManager.h"

#include <stdexcept>
#include <string>

#include "game/flow/LevelManager.h"
#include "game/flow/SceneManager.h"
#include "game/services/AnimationManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "game/services/ResourceLoader.h"
#include "game/services/UISound.h"
#include "game/ui/CollectibleSection.h"
#include "game/ui/ControllerSection.h"
#include "game/ui/DimBg.h"
#include "game/ui/LevelFailedSection.h"
#include "game/ui/LevelProgressSection.h"
#include "game/ui/LevelSuccessSection.h"
#include "game/ui/LevelsSection.h"
#include "game/ui/SettingsSection.h"
#include "game/ui/UiElements.h"
#include "platform/ads/RewardedAds.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiResources.h"

namespace ff {

namespace {

// The request lists are for tests and tools to look back on; a long run keeps only the latest.
template <class T>
void KeepLatest(std::vector<T>& list) {
  // Callers trim before they add. At 512 entries the oldest 256 go in one erase, so the list never
  // passes 512 and the cost of moving entries comes once in 256 additions instead of with each
  // one.
  constexpr std::size_t Latest = 256;
  if (list.size() >= 2 * Latest) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(Latest));
}

// RegisterUiResources comes before the load. A missing sprite stops set-up here with its path in
// the exception, so no section has to deal with a null sprite later.
std::shared_ptr<const Sprite> LoadSprite(Engine& engine, const char* path) {
  Resources& resources = engine.Service<Resources>();
  RegisterUiResources(resources);
  std::shared_ptr<const Sprite> sprite = resources.Load<Sprite>(path);
  if (!sprite) throw FileNotFoundError(std::string(path) + ResourceLoader::NotFoundText);
  return sprite;
}

Button& ButtonOf(SceneObject& o) {
  Button* b = o.GetComponent<Button>();
  Expect(b != nullptr, "interface: a result button has no Button");
  return *b;
}

}  // namespace

// The constructors and the destructor are defined here because the header only forward-declares
// the section classes, and unique_ptr needs the complete type to destroy one.
GUIManager::GUIManager() = default;
// The sections hold a reference to the interface they were built for, so a copy must not take them
// over. It starts without them, with empty request lists, and gets its own in OnCreate.
GUIManager::GUIManager(const GUIManager& o)
    : Cloneable(o), CurrentLevel(o.CurrentLevel), _successTexts(o._successTexts), _failTexts(o._failTexts) {}
GUIManager::~GUIManager() = default;

Slider* GUIManager::LevelProgressBar() const { return levelProgressBar_.Get(); }
void GUIManager::SetLevelProgressBar(Slider* slider) { levelProgressBar_ = slider; }

void GUIManager::OnCreate() {
  // The ad service is a frame system: made now, not from a click inside the frame's system loop.
  RewardedAds::Of(engine());
  SceneObject& self = gameObject();
  SceneObject& safeArea = UiElements::Child(self, "SafeArea");
  _audioManager = scene().FindComponentWithTag<AudioManager>("AudioManager");
  _animManager = scene().FindComponentWithTag<AnimationManager>("AnimationManager");
  _mainCamera = scene().FindWithTag("MainCamera");
  _levelCompletedSprite = LoadSprite(engine(), "Canvas/levelCompleted");
  _levelNextSprite = LoadSprite(engine(), "Canvas/levelNext");
  _levelCurrentSprite = LoadSprite(engine(), "Canvas/levelCurrent");
  // The dimmer is the canvas's own child, not the safe area's: it covers the whole screen, notch and
  // rounded corners included, while the sections it dims keep clear of them.
  _dimBgPanel = UiElements::Child(self, DimObjBgName);
  _controllerUi = UiElements::Child(safeArea, ControllerUiObjName);
  _levelsSectionUi = UiElements::Child(safeArea, LevelsSectionObjName);
  _levelSuccessSectionUi = UiElements::Child(self, LevelSuccessSectionUiObjName);
  _levelFailedSectionUi = UiElements::Child(self, LevelFailedSectionUiObjName);
  _levelProgressSectionUi = UiElements::Child(safeArea, LevelProgressSectionObjName);
  levelProgressBar_ = _levelProgressSectionUi->GetComponentInChildren<Slider>(true);
  _collectibleUi = UiElements::Child(safeArea, CollectibleUiObjName);
  _collectibleUiBg = UiElements::Child(*_collectibleUi, "CollectibleBG");
  _collectibleUiText = UiElements::Child(*_collectibleUi, "CollectibleText");
  _collectibleUiIcon = UiElements::Child(*_collectibleUi, "CollectibleIcon");
  _rewardedSuccessButton = ButtonOf(UiElements::Child(*_levelSuccessSectionUi, "ButtonRewarded"));
  _normalSuccessButton = ButtonOf(UiElements::Child(*_levelSuccessSectionUi, "ButtonNormal"));
  _rewardedFailButton = ButtonOf(UiElements::Child(*_levelFailedSectionUi, "ButtonRewarded"));
  _normalFailButton = ButtonOf(UiElements::Child(*_levelFailedSectionUi, "ButtonNormal"));

  // The sections come after the object lookups because a constructor may read the scene at once:
  // LevelFailedSection takes the sad face's alpha through _levelFailedSectionUi, and
  // LevelProgressSection reserves its label's text. A new lookup that a section needs belongs
  // above this point.
  success_ = std::make_unique<LevelSuccessSection>(*this);
  failed_ = std::make_unique<LevelFailedSection>(*this);
  progress_ = std::make_unique<LevelProgressSection>(*this);
  collectible_ = std::make_unique<CollectibleSection>(*this);
  levels_ = std::make_unique<LevelsSection>(*this);
  controller_ = std::make_unique<ControllerSection>(*this);
  dim_ = std::make_unique<DimBg>(*this);
  settings_ = std::make_unique<SettingsSection>(*this);

  // The listeners live in the buttons, not in this object, so they hold a Ref and test it rather
  // than capture this.
  Ref<GUIManager> self_(this);
  _rewardedSuccessButton->AddListener([self_] {
    if (self_) self_->LevelSuccessButtons(ButtonType::Rewarded);
  });
  _normalSuccessButton->AddListener([self_] {
    if (self_) self_->LevelSuccessButtons(ButtonType::Normal);
  });
  _rewardedFailButton->AddListener([self_] {
    if (self_) self_->LevelFailButtons(ButtonType::Rewarded);
  });
  _normalFailButton->AddListener([self_] {
    if (self_) self_->LevelFailButtons(ButtonType::Normal);
  });
}

// Any of the three may stay empty, for instance in a scene without a running session. The code in
// this file tests each one before it uses it.
void GUIManager::FindPeers() {
  levelManager = scene().FindComponentWithTag<LevelManager>("LevelManager");
  sceneManager = scene().FindComponentWithTag<SceneManager>("SceneManager");
  audioManager = scene().FindComponentWithTag<AudioManager>("AudioManager");
}

// Needs the sections made in OnCreate. The peers and the icon pool are in place before the first
// state request, which opens the menu.
void GUIManager::OnStart() {
  FindPeers();
  collectible_->MakeIconPool();
  SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
}

void GUIManager::SetUIState(UIState uiState, bool delayBeforeTransition, float levelCoinCollectedAmount,
                                float gainedMultiplier) {
  // An opening section raises the flag and lowers it when its fade ends; LevelFailedSection does
  // so over half a second. The test stands before the refresh and the recording, so a dropped
  // request changes nothing.
  if (_isTransition) return;
  PlayerPreferences& record = PlayerPreferences::Instance();
  // Refreshed before any section opens, since they show these values: the fail screen prints
  // CurrentLevel, and AddEarnedCoinsToUI counts up to CurrentCoinAmount plus the earned coins.
  CurrentLevel = record.GetLevel();
  CurrentCoinAmount = record.coins();
  Ref<GUIManager> self(this);
  AnimationManager::Action entry;
  // Each menu or play case closes the old sections now and leaves the opening of the new ones to
  // `entry`, which runs after the delay below. The old display thus begins to fade before the new
  // one appears.
  switch (uiState) {
    case UIState::MainMenu:
      // The menu can be asked for from play or from a result screen, so all three are told to
      // close. The progress and fail sections return at once when they are not showing.
      KillLevelProgressSection();
      KillLevelSuccessSectionUi();
      KillLevelFailedSectionUi();
      entry = [self] {
        if (!self) return;
        // The menu's counter shows the whole balance, while the InGame case sets it to 0 so that
        // it counts the coins of the level alone.
        self->ResetCoinNumerator(self->CurrentCoinAmount);
        self->InitLevelsSection();
        self->InitControlsSection();
        self->InitCollectibleSection();
        self->settings_->InitButton();
      };
      break;
    case UIState::InGame:
      settings_->Kill();
      settings_->KillButton();
      ResetCoinNumerator(0);
      KillLevelsSection();
      KillControlsSection();
      KillLevelSuccessSectionUi();
      KillLevelFailedSectionUi();
      entry = [self] {
        if (!self) return;
        self->InitCollectibleSection();
        self->InitLevelProgressSection();
      };
      break;
    case UIState::FailLevel:
      // The progress section is left up behind the dimmer; the return to the main menu closes it.
      DoDimBg([self] {
        if (self) self->InitLevelFailedSectionUi();
      });
      break;
    case UIState::SucessLevel:
      DoDimBg([self, levelCoinCollectedAmount, gainedMultiplier] {
        if (self) self->InitLevelSuccessSectionUi(levelCoinCollectedAmount, gainedMultiplier);
      });
      break;
    default:
      // Thrown before anything is scheduled or recorded, so an unknown state leaves no request
      // behind.
      throw std::out_of_range("uiState: " + std::to_string(static_cast<int>(uiState)));
  }
  // Result states carry no entry action: their screens follow the dimmer instead.
  const float delay = delayBeforeTransition ? 0.25f : 0.1f;
  // Calling an empty std::function throws, so the result states hand over an action that does
  // nothing.
  if (!entry) entry = [] {};
  _animManager->RunAfterSomeTime(delay, std::move(entry));
  // These are requests that were accepted, not screens that were shown: a result asked for while
  // the dimmer is up is recorded too, although DimBg::Do then opens nothing.
  KeepLatest(stateRequests_);
  stateRequests_.push_back(
      {uiState, delayBeforeTransition, levelCoinCollectedAmount, gainedMultiplier, engine().time().Now()});
  // The event log is how a headless run and its tests see what the interface was asked to show.
  EventLog& log = engine().Service<EventLog>();
  if (uiState == UIState::SucessLevel) {
    log.Record(
        "ui_state",
        {{"state", UIStateName(uiState)}, {"coins", levelCoinCollectedAmount}, {"multiplier", gainedMultiplier}});
  } else {
    log.Record("ui_state", {{"state", UIStateName(uiState)}});
  }
}

void GUIManager::SetPlayer(Transform& player) { _playerTransform = player.gameObject(); }

void GUIManager::HandBackFlyingIcon(SceneObject& icon) { collectible_->HandBackIcon(icon); }

void GUIManager::GuiActiveState(bool activeState, SceneObject& guiName) { guiName.SetActive(activeState); }

void GUIManager::EndSessionWith(bool success, ButtonType buttonType) {
  // A result screen raises the flag when it has finished opening, and the first press lowers it. A
  // double tap, or a press while an ad is being shown, therefore cannot end the session twice.
  if (!_buttonState) return;
  _buttonState = false;
  if (buttonType != ButtonType::Rewarded && buttonType != ButtonType::Normal) {
    throw std::out_of_range("buttonType: " + std::to_string(static_cast<int>(buttonType)));
  }
  // The success screen's rewarded button promises four times the coins: with an ad network behind
  // the page it asks for an ad and keeps the promise only for an ad watched to the end. The session
  // stays open until the answer, so its result is written once, with the credit it earned.
  if (success && buttonType == ButtonType::Rewarded) {
    Ref<GUIManager> self(this);
    // Show answers false when no ad was asked for, and the press then falls through to the plain
    // close below with factor 1. On true the callback does the closing, so this call must return
    // without doing it as well.
    const bool asked = RewardedAds::Of(engine()).Show([self](RewardedAdOutcome outcome) {
      if (!self) return;
      self->engine().Service<EventLog>().Record("rewarded_ad", {{"outcome", RewardedAdOutcomeName(outcome)}});
      // An ad that was not watched still closes the session, at factor 1. Without that the player
      // would be stuck on a screen whose buttons have already taken their press.
      self->CloseSession(true, outcome == RewardedAdOutcome::Watched ? RewardedCoinMultiplier : 1.0f);
    });
    if (asked) return;
  }
  // Reached by both normal buttons, by the fail screen's rewarded button, which earns no extra
  // credit, and by a rewarded success for which no ad was asked.
  CloseSession(success, 1.0f);
}

// The order matters: the session and the level outcome are settled first, because SetUIState reads
// level and coins from the player's record and the menu should show them as they stand afterwards.
void GUIManager::CloseSession(bool success, float creditFactor) {
  // A screen shown without a running session (a screen test, the benchmark) has nothing to end.
  if (sceneManager) sceneManager->EndSession(creditFactor);
  if (levelManager) {
    if (success) {
      levelManager->OnLevelSuccess();
    } else {
      levelManager->OnLevelFail();
    }
  }
  SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
  if (audioManager) audioManager->Play(UISound::Button);
}

void GUIManager::LevelSuccessButtons(ButtonType buttonType) { EndSessionWith(true, buttonType); }
void GUIManager::LevelFailButtons(ButtonType buttonType) { EndSessionWith(false, buttonType); }

void GUIManager::InitLevelSuccessSectionUi(float levelCoinCollectedAmount, float gainedMultiplier) {
  success_->Init(levelCoinCollectedAmount, gainedMultiplier);
}
void GUIManager::InitLevelFailedSectionUi() { failed_->Init(); }
void GUIManager::KillLevelSuccessSectionUi() { success_->Kill(); }
void GUIManager::KillLevelFailedSectionUi() { failed_->Kill(); }
void GUIManager::InitLevelProgressSection() { progress_->Init(); }
void GUIManager::KillLevelProgressSection() { progress_->Kill(); }
void GUIManager::UpdateRacingPos(int playerPos) {
  // Position and count are kept even while the progress section is closed and ignores the update.
  // They are plain numbers and not a request list because this is called every physics step.
  racingPos_ = playerPos;
  ++racingPosUpdates_;
  progress_->UpdateRacingPos(playerPos);
}
void GUIManager::InitCollectibleSection() { collectible_->Init(); }
void GUIManager::KillCollectibleSection() { collectible_->Kill(); }
void GUIManager::ResetCoinNumerator(int amount) { collectible_->ResetCoinNumerator(amount); }
void GUIManager::CollectibleUpdatedAnim() { collectible_->CollectibleUpdatedAnim(); }
void GUIManager::AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier,
                                        bool textActive, bool centerPlayer, Vec3 fromPosition) {
  KeepLatest(collectibleRequests_);
  collectibleRequests_.push_back(
      {amountToAdd, iconSpreadFactor, animSpeedMultiplier, textActive, centerPlayer, fromPosition});
  collectible_->AddCollectibleToUI(amountToAdd, iconSpreadFactor, animSpeedMultiplier, centerPlayer, fromPosition);
}
// With CurrentCoinAmount at 120 and 15 coins earned, the last argument makes the counter run to
// 135. This relies on the balance read at the success request, before CloseSession ends the
// session and credits the coins.
void GUIManager::AddEarnedCoinsToUI(int earned, Vec3 fromPosition) {
  constexpr float Scatter = 100.0f;
  KeepLatest(collectibleRequests_);
  collectibleRequests_.push_back({earned, Scatter, 1.0f, false, false, fromPosition});
  collectible_->AddCollectibleToUI(earned, Scatter, 1.0f, false, fromPosition,
                                   UiElements::SaturatingAdd(CurrentCoinAmount, earned));
}
void GUIManager::AddFloatingText(float amountToAdd, float textAnimDuration, Vec3 textStartPos) {
  KeepLatest(floatingTexts_);
  floatingTexts_.push_back({amountToAdd, textAnimDuration, textStartPos});
  collectible_->AddFloatingText(amountToAdd, textAnimDuration, textStartPos);
}
void GUIManager::FloatingTextComplete() { collectible_->FloatingTextComplete(); }
void GUIManager::InitLevelsSection() { levels_->Init(); }
void GUIManager::KillLevelsSection() { levels_->Kill(); }
void GUIManager::InitControlsSection() { controller_->Init(); }
void GUIManager::KillControlsSection() { controller_->Kill(); }
void GUIManager::DoDimBg(Action doOnComplete) { dim_->Do(std::move(doOnComplete)); }
void GUIManager::KillDimBg() { dim_->Kill(); }

void GUIManager::InitSettingsSection() { settings_->Init(); }
void GUIManager::KillSettingsSection() { settings_->Kill(); }
// settings_ is null until OnCreate has run; until then no press is claimed.
bool GUIManager::ClaimsPress(Vec2 screenPoint) const { return settings_ && settings_->Claims(screenPoint); }

void GUIManager::KillObjAnimLoop(std::string_view animName) {
  // The restart has to come first, while the loop still exists: it takes the animation back to its
  // beginning, and the kill then ends it there.
  Tweens::Restart(animName, true);
  Tweens::Kill(animName);
}

// Both tests are needed. While a screen opens, its object is active but guiActiveState still names
// the previous state; after it has closed, guiActiveState keeps the result state until the next
// sections have appeared. On false, `point` is left untouched.
bool GUIManager::ResultButtonScreenPoint(ButtonType buttonType, Vec2& point) const {
  Ref<Button> button;
  if (guiActiveState == UIState::SucessLevel && _levelSuccessSectionUi->activeSelf()) {
    button = buttonType == ButtonType::Rewarded ? _rewardedSuccessButton : _normalSuccessButton;
  } else if (guiActiveState == UIState::FailLevel && _levelFailedSectionUi->activeSelf()) {
    button = buttonType == ButtonType::Rewarded ? _rewardedFailButton : _normalFailButton;
  }
  if (!button) return false;
  const RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
  // Without a layout there is no screen rectangle to take the middle of.
  if (rect == nullptr || !rect->hasLayout()) return false;
  point = rect->screenRect().center();
  return true;
}

// Goes through the same handlers as a click, so the one-press rule and the ad request apply here
// too. True means the press was handed on, not that the session has ended: an ad may still be
// running.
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

int GUIManager::coinCounter() const { return collectible_ ? collectible_->countTarget() : 0; }

// The object tagged MainCamera is tried first and the camera system's main camera second. The
// service is looked up with FindService and tested, so a scene without cameras gets the point back
// unchanged.
Vec3 GUIManager::WorldToScreen(const Vec3& world) const {
  Camera* camera = nullptr;
  if (_mainCamera) camera = _mainCamera->GetComponent<Camera>();
  if (camera == nullptr) {
    if (CameraSystem* cameras = engine().FindService<CameraSystem>()) camera = cameras->MainCamera();
  }
  return camera != nullptr ? camera->WorldToScreenPoint(world) : world;
}

// Multiply an authored offset by this to get pixels: 100 units at a scale of 0.5 are 50 pixels.
// Without a Canvas the scale is 1.
float GUIManager::CanvasScale() const {
  const Canvas* canvas = gameObject().GetComponent<Canvas>();
  return canvas != nullptr ? canvas->scaleFactor() : 1.0f;
}

// Lets a method be called by its name; false tells the caller that the name is not handled here.
bool GUIManager::CallMethod(std::string_view method) {
  if (method == "FloatingTextComplete") {
    FloatingTextComplete();
    return true;
  }
  return false;
}

// The debug keys, so a keyboard (or a headless script) can reach every state.
void GUIManager::Update() {
  const Input& input = engine().input();
  // Shows the success screen with a sample result of 15 coins and multiplier 7, without ending a
  // session. Like the other state keys it goes through SetUIState, so it is dropped during a
  // transition.
  if (input.KeyPressed(Key::J)) SetUIState(UIState::SucessLevel, true, 15.0f, 7.0f);
  if (input.KeyPressed(Key::K) && audioManager) audioManager->PlayWingCollectedAudio(1.0f);
  if (input.KeyPressed(Key::G)) SetUIState(UIState::MainMenu, true, 0.0f, 1.0f);
  if (input.KeyPressed(Key::H)) SetUIState(UIState::InGame, true, 0.0f, 1.0f);
}

}  // namespace ff

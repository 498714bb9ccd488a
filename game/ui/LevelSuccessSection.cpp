// Opening and closing of the success screen.
#include "game/ui/LevelSuccessSection.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/ui/GUIManager.h"
#include "game/ui/ResultButtons.h"
#include "game/ui/UiElements.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTweens.h"

namespace ff {

void LevelSuccessSection::Init(float levelCoinCollectedAmount, float gainedMultiplier) {
  SceneObject& screen = *gui_._levelSuccessSectionUi;
  if (screen.activeSelf()) return;
  screen.SetActive(true);
  SceneObject& titleBg = UiElements::Child(screen, "TitleBg");
  SceneObject& titleText = UiElements::Child(screen, "TitleText");
  SceneObject& multiplierText = UiElements::Child(screen, "MultiplierAmountText");
  SceneObject& icon = UiElements::Child(screen, "CollectibleIcon");
  SceneObject& earnedText = UiElements::Child(screen, "EarnedAmountText");
  SceneObject& rewardedIcon = UiElements::Child(screen, "RewardedIcon");
  SceneObject& buttonBg = UiElements::Child(screen, "ButtonBg");
  SceneObject& rewarded = UiElements::Child(screen, "ButtonRewarded");
  SceneObject& normal = UiElements::Child(screen, "ButtonNormal");

  UiElements::Fade(titleBg, 1.0f, 0.5f);
  UiElements::Fade(titleText, 1.0f, 0.5f);
  const int title = gui_.engine().random().Range(0, static_cast<int>(gui_._successTexts.size()));
  UiElements::TextOf(titleText).text = gui_._successTexts[static_cast<std::size_t>(title)];
  // The level just played: the record moves on only when the screen's button is pressed.
  SceneObject& levelText = UiElements::Child(screen, "LevelText");
  UiElements::TextOf(levelText).text = "LEVEL " + std::to_string(gui_.CurrentLevel);
  UiElements::Fade(levelText, 1.0f, 0.5f);

  UiElements::Fade(multiplierText, 1.0f, 0.5f);
  UiElements::TextOf(multiplierText).text = UiElements::GeneralNumber(gainedMultiplier) + "x";

  // A screen that was never shown has never been laid out: its icon would still sit at the canvas's
  // corner. Lay the interface out now, so the coins start beside the icon from the first opening on.
  gui_.engine().Service<UiSystem>().Layout();
  const Vec3 iconPosition = icon.transform().position();
  // Held within the int range: a cast of a value beyond it would be undefined.
  const double product = std::trunc(static_cast<double>(levelCoinCollectedAmount) * gainedMultiplier);
  const int earned = static_cast<int>(std::clamp(product, -2147483648.0, 2147483647.0));
  UiElements::Fade(earnedText, 1.0f, 0.5f);
  UiTweens::Counter(UiElements::TextOf(earnedText), 0, earned, 0.75f, true);

  Ref<GUIManager> gui(gui_);
  const float scale = gui_.CanvasScale();
  // Plain floats, not a Vec3: the vector's copy is not marked noexcept, which would send the action
  // out of its in-place room and onto the heap while the screen opens.
  const float flyX = iconPosition.x + 75.0f * scale, flyY = iconPosition.y - 50.0f * scale, flyZ = iconPosition.z;
  UiElements::Fade(icon, 1.0f, 0.25f).OnComplete([gui, earned, flyX, flyY, flyZ] {
    if (!gui) return;
    gui->AddEarnedCoinsToUI(earned, Vec3(flyX, flyY, flyZ));
  });

  const float rewardedFactor = GUIManager::RewardedCoinMultiplier;
  UiElements::TextOf(UiElements::Child(rewarded, "RewardedMultiplierAmountText")).text =
      UiElements::GeneralNumber(static_cast<double>(gainedMultiplier * rewardedFactor)) + "x";
  UiElements::TextOf(UiElements::Child(rewarded, "EarnedAmountTextButtonRewarded")).text =
      UiElements::GeneralNumber(static_cast<double>(levelCoinCollectedAmount * rewardedFactor * gainedMultiplier));

  gui_._isTransition = true;
  UiElements::Fade(buttonBg, 1.0f, 0.5f).OnComplete([gui] {
    if (!gui) return;
    gui->_isTransition = false;
    gui->_buttonState = true;
    gui->guiActiveState = UIState::SucessLevel;
  });

  ResultButtons::GrowIn(rewarded, normal);
  UiElements::Fade(rewardedIcon, 1.0f, 0.5f);
  UiElements::TextOf(UiElements::Child(normal, "NormalMultiplierAmountText")).text =
      UiElements::GeneralNumber(gainedMultiplier) + "x";
  UiElements::TextOf(UiElements::Child(normal, "EarnedAmountTextButtonNormal")).text =
      UiElements::GeneralNumber(static_cast<double>(levelCoinCollectedAmount * gainedMultiplier));
}

void LevelSuccessSection::Kill() {
  SceneObject& screen = *gui_._levelSuccessSectionUi;
  if (!screen.activeSelf()) return;
  UiElements::Fade(UiElements::Child(screen, "TitleText"), 0.0f, 0.25f);
  UiElements::Fade(UiElements::Child(screen, "LevelText"), 0.0f, 0.25f);
  UiElements::Fade(UiElements::Child(screen, "MultiplierAmountText"), 0.0f, 0.25f);
  UiElements::Fade(UiElements::Child(screen, "EarnedAmountText"), 0.0f, 0.5f);
  UiElements::Fade(UiElements::Child(screen, "CollectibleIcon"), 0.0f, 0.25f);
  UiElements::Fade(UiElements::Child(screen, "ButtonBg"), 0.0f, 0.25f);
  ResultButtons::Shrink(UiElements::Child(screen, "ButtonRewarded"), UiElements::Child(screen, "ButtonNormal"), 0.25f);
  UiElements::Fade(UiElements::Child(screen, "RewardedIcon"), 0.0f, 0.25f);
  Ref<SceneObject> s(screen);
  UiElements::Fade(UiElements::Child(screen, "TitleBg"), 0.0f, 0.3f).OnComplete([s] {
    if (s) s->SetActive(false);
  });
  gui_.KillDimBg();
}

}  // namespace ff

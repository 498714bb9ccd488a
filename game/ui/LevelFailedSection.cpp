// Opening and closing of the fail screen.
#include "game/ui/LevelFailedSection.h"

#include <string>

#include "game/ui/GUIManager.h"
#include "game/ui/ResultButtons.h"
#include "game/ui/UiElements.h"
#include "platform/core/Engine.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"

namespace ff {

// Read once at construction, before Kill can fade the face to 0 and the scene's own value is lost.
LevelFailedSection::LevelFailedSection(GUIManager& gui)
    : gui_(gui), sadFaceAlpha_(UiElements::Alpha(UiElements::Child(*gui_._levelFailedSectionUi, "SadFace"))) {}

void LevelFailedSection::Init() {
  SceneObject& screen = *gui_._levelFailedSectionUi;
  if (screen.activeSelf()) return;
  screen.SetActive(true);
  SceneObject& titleText = UiElements::Child(screen, "TitleText");
  UiElements::Fade(UiElements::Child(screen, "TitleBg"), 1.0f, 0.5f);
  UiElements::Fade(titleText, 1.0f, 0.5f);
  // The result indexes three titles, so it must be 0, 1 or 2: this relies on Range leaving out its
  // upper bound.
  const int title = gui_.engine().random().Range(0, static_cast<int>(gui_._failTexts.size()));
  UiElements::TextOf(titleText).text = gui_._failTexts[static_cast<std::size_t>(title)];
  UiElements::Fade(UiElements::Child(screen, "SadFace"), sadFaceAlpha_, 0.5f);
  SceneObject& levelText = UiElements::Child(screen, "LevelText");
  UiElements::TextOf(levelText).text = "LEVEL " + std::to_string(gui_.CurrentLevel);
  UiElements::Fade(levelText, 1.0f, 0.5f);

  // State requests are dropped from here until the fade below ends. The other fades also take 0.5,
  // so its end stands for them all.
  gui_._isTransition = true;
  Ref<GUIManager> gui(gui_);
  UiElements::Fade(UiElements::Child(screen, "ButtonBg"), 1.0f, 0.5f).OnComplete([gui] {
    if (!gui) return;
    // Lowered together with the arming of the buttons, so the menu request that a press leads to
    // is not dropped.
    gui->_isTransition = false;
    gui->_buttonState = true;
    gui->guiActiveState = UIState::FailLevel;
  });
  ResultButtons::GrowIn(UiElements::Child(screen, "ButtonRewarded"), UiElements::Child(screen, "ButtonNormal"));
}

void LevelFailedSection::Kill() {
  SceneObject& screen = *gui_._levelFailedSectionUi;
  if (!screen.activeSelf()) return;
  for (const char* name : {"TitleBg", "TitleText", "LevelText", "SadFace", "ButtonBg"}) {
    UiElements::Fade(UiElements::Child(screen, name), 0.0f, 0.25f);
  }
  Ref<SceneObject> s(screen);
  // The shrink takes 0.3 and the fades 0.25, so the screen is switched off only after they have
  // finished.
  ResultButtons::Shrink(UiElements::Child(screen, "ButtonRewarded"), UiElements::Child(screen, "ButtonNormal"), 0.3f)
      .OnComplete([s] {
        if (s) s->SetActive(false);
      });
  // SetUIState raises the dimmer but does not lower it; closing the screen does.
  gui_.KillDimBg();
}

}  // namespace ff

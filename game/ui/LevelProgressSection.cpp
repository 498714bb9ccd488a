// Opening and closing of the progress section, and the racing-position label.
#include "game/ui/LevelProgressSection.h"

#include <vector>

#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace ff {

std::string LevelProgressSection::PlaceText(int playerPos) {
  const char* suffix = "th";
  if (playerPos == 1) suffix = "st";
  if (playerPos == 2) suffix = "nd";
  if (playerPos == 3) suffix = "rd";
  return "<size=55>" + std::to_string(playerPos) + "</size><size=9> </size>" + suffix;
}

void LevelProgressSection::Init() {
  SceneObject& section = *gui_._levelProgressSectionUi;
  if (section.activeSelf()) return;
  section.SetActive(true);
  Ref<GUIManager> gui(gui_);
  // Play itself starts no transition; this only ends one that the level map may have left running.
  UiElements::Fade(UiElements::Child(section, "RaceTypeLevelText"), 1.0f, 0.55f).OnComplete([gui] {
    if (!gui) return;
    gui->_isTransition = false;
    gui->guiActiveState = UIState::InGame;
  });
}

void LevelProgressSection::Kill() {
  SceneObject& section = *gui_._levelProgressSectionUi;
  if (!section.activeSelf()) return;
  Ref<SceneObject> s(section);
  for (Text* t : section.GetComponentsInChildren<Text>(true)) {
    UiTweens::Fade(*t, 0.0f, 0.5f).OnComplete([s] {
      if (s) s->SetActive(false);
    });
  }
  for (Image* i : section.GetComponentsInChildren<Image>(true)) UiTweens::Fade(*i, 0.0f, 0.5f);
}

void LevelProgressSection::UpdateRacingPos(int playerPos) {
  SceneObject& section = *gui_._levelProgressSectionUi;
  if (!section.activeSelf()) return;
  SceneObject& label = UiElements::Child(section, "RaceTypeLevelText");
  Text& text = UiElements::TextOf(label);
  const std::string composed = PlaceText(playerPos);
  // Asked every physics step: only a change of place rewrites and pops the label.
  if (text.text == composed) return;
  Tweens::Complete(label.transform());
  Tweens::ScaleFrom(label.transform(), 1.5f, 0.35f);
  text.text = composed;
}

}  // namespace ff

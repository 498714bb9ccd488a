// Opening and closing of the progress section, and the racing-position label.
#include "game/ui/LevelProgressSection.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace ff {

namespace {
constexpr std::size_t PlaceRoom = 64;

// The label's text into a fixed buffer: the place is asked for every physics step, and composing a
// string each time would take it from the heap.
std::string_view ComposePlace(int playerPos, char (&buffer)[PlaceRoom]) {
  const char* suffix = "th";
  if (playerPos == 1) suffix = "st";
  if (playerPos == 2) suffix = "nd";
  if (playerPos == 3) suffix = "rd";
  const int n = std::snprintf(buffer, sizeof buffer, "<size=55>%d</size><size=9> </size>%s", playerPos, suffix);
  return std::string_view(buffer, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buffer) - 1)));
}
}  // namespace

LevelProgressSection::LevelProgressSection(GUIManager& gui) : gui_(gui) {
  // The place is rewritten in the middle of play: the label gets room for the longest text now.
  Text& text = UiElements::TextOf(UiElements::Child(*gui_._levelProgressSectionUi, "RaceTypeLevelText"));
  text.text.reserve(PlaceRoom);
}

std::string LevelProgressSection::PlaceText(int playerPos) {
  char buffer[PlaceRoom];
  return std::string(ComposePlace(playerPos, buffer));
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
  char buffer[PlaceRoom];
  const std::string_view composed = ComposePlace(playerPos, buffer);
  // Asked every physics step: only a change of place rewrites and pops the label.
  if (text.text == composed) return;
  Tweens::Complete(label.transform());
  Tweens::ScaleFrom(label.transform(), 1.5f, 0.35f);
  text.text = composed;
}

}  // namespace ff

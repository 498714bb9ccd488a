// Opening and closing of the controls tutorial.
#include "game/ui/ControllerSection.h"

#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"
#include "platform/tween/Tweens.h"

namespace ff {

// Shows and hides the tutorial by fading its parts and looping the finger's slide. The alphas are
// read here, before Init or Kill can fade anything, because Kill takes them to 0 and Init needs
// the scene's values to fade back to. Both do nothing when the section is already in the state
// they lead to.
ControllerSection::ControllerSection(GUIManager& gui) : gui_(gui) {
  for (std::size_t i = 0; i < Restored.size(); ++i) {
    sceneAlpha_[i] = UiElements::Alpha(UiElements::Child(*gui_._controllerUi, Restored[i]));
  }
}

void ControllerSection::Init() {
  SceneObject& section = *gui_._controllerUi;
  if (section.activeSelf()) return;
  section.SetActive(true);
  for (std::size_t i = 0; i < Restored.size(); ++i) {
    UiElements::Fade(UiElements::Child(section, Restored[i]), sceneAlpha_[i],
                     GUIManager::ControllSectionFadeInDuration);
  }
  SceneObject& finger = UiElements::Child(section, "Finger");
  // The slide repeats without end, so it carries an id by which Kill can stop it.
  Tweens::MoveLocalX(finger.transform(), -85.0f, GUIManager::ControllerUiFingerSpeed)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetId(FingerMoveId);
  // Run in sequence, the finger begins to appear only once the arrow is fully visible.
  Tweens::NewSequence()
      .Append(
          UiElements::Fade(UiElements::Child(section, "Arrow"), 1.0f, GUIManager::ControllSectionFadeInDuration))
      .Append(UiElements::Fade(finger, 1.0f, GUIManager::ControllSectionFadeInDuration));
}

void ControllerSection::Kill() {
  SceneObject& section = *gui_._controllerUi;
  if (!section.activeSelf()) return;
  for (const char* name : {"Infinity", "Text", "Area", "Arrow"}) {
    UiElements::Fade(UiElements::Child(section, name), 0.0f, 0.25f);
  }
  Ref<SceneObject> s(section);
  // The loop is stopped and the section switched off only when the finger has faded, so it keeps
  // sliding while it disappears. The other parts fade over the same 0.25 s and are not cut short.
  UiElements::Fade(UiElements::Child(section, "Finger"), 0.0f, 0.25f).OnComplete([s] {
    GUIManager::KillObjAnimLoop(FingerMoveId);
    if (s) s->SetActive(false);
  });
}

}  // namespace ff

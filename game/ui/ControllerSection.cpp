// Opening and closing of the controls tutorial.
#include "game/ui/ControllerSection.h"

#include "game/ui/GUIManagerFull.h"
#include "game/ui/UiElements.h"
#include "platform/tween/Tweens.h"

namespace ff {

void ControllerSection::Init() {
  SceneObject& section = *gui_._controllerUi;
  if (section.activeSelf()) return;
  section.SetActive(true);
  SceneObject& finger = UiElements::Child(section, "Finger");
  Tweens::MoveLocalX(finger.transform(), -85.0f, GUIManagerFull::ControllerUiFingerSpeed)
      .SetEase(Ease::InOutSine)
      .SetLoops(-1, LoopType::Yoyo)
      .SetId(FingerMoveId);
  Tweens::NewSequence()
      .Append(
          UiElements::Fade(UiElements::Child(section, "Arrow"), 1.0f, GUIManagerFull::ControllSectionFadeInDuration))
      .Append(UiElements::Fade(finger, 1.0f, GUIManagerFull::ControllSectionFadeInDuration));
}

void ControllerSection::Kill() {
  SceneObject& section = *gui_._controllerUi;
  if (!section.activeSelf()) return;
  for (const char* name : {"Infinity", "Text", "Area", "Arrow"}) {
    UiElements::Fade(UiElements::Child(section, name), 0.0f, 0.25f);
  }
  Ref<SceneObject> s(section);
  UiElements::Fade(UiElements::Child(section, "Finger"), 0.0f, 0.25f).OnComplete([s] {
    GUIManagerFull::KillObjAnimLoop(FingerMoveId);
    if (s) s->SetActive(false);
  });
}

}  // namespace ff

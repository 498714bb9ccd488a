// Showing and hiding the dimmer.
#include "game/ui/DimBg.h"

#include "game/ui/GUIManager.h"
#include "game/ui/UiElements.h"
#include "platform/ui/UiTweens.h"

namespace ff {

void DimBg::Do(std::function<void()> doOnComplete) {
  SceneObject& panel = *gui_._dimBgPanel;
  if (panel.activeSelf()) return;
  panel.SetActive(true);
  UiTweens::Fade(UiElements::ImageOf(panel), GUIManager::DimAmount, GUIManager::DimDuration)
      .OnComplete([action = std::move(doOnComplete)] {
        if (action) action();
      });
}

void DimBg::Kill() {
  SceneObject& panel = *gui_._dimBgPanel;
  if (!panel.activeSelf()) return;
  // The fade outlives this call, so its callback keeps a Ref and tests it.
  Ref<SceneObject> p(panel);
  UiTweens::Fade(UiElements::ImageOf(panel), 0.0f, GUIManager::DimDuration).OnComplete([p] {
    if (p) p->SetActive(false);
  });
}

}  // namespace ff

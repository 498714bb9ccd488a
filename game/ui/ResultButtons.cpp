// Grow-in, pulse and shrink of the result buttons.
#include "game/ui/ResultButtons.h"

#include "game/ui/GUIManager.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace ff {

// Runs the two result buttons' scale tweens: GrowIn chains the rewarded button's endless pulse to
// the end of its growth and delays the normal button, and Shrink replaces whatever is still
// running.
void ResultButtons::GrowIn(SceneObject& rewarded, SceneObject& normal) {
  Ref<SceneObject> r(rewarded);
  Tweens::Scale(rewarded.transform(), 0.75f, 0.25f).OnComplete([r] {
    if (!r) return;
    Tweens::Scale(r->transform(), 0.8f, 0.25f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
  });
  Tweens::Scale(normal.transform(), 0.65f, 0.5f).SetDelay(GUIManager::NonRewardedButtonDelay);
}

Tween ResultButtons::Shrink(SceneObject& rewarded, SceneObject& normal, float normalDuration) {
  // The pulse loops without end, so left alive it would keep fighting the shrink over the same
  // scale.
  Tweens::Kill(rewarded.transform());
  Tweens::Scale(rewarded.transform(), 0.0f, 0.25f);
  Tweens::Kill(normal.transform());
  return Tweens::Scale(normal.transform(), 0.0f, normalDuration);
}

}  // namespace ff

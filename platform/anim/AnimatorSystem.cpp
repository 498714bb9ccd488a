// The per-frame pass over the animators; destroyed ones drop out of the list as they are met.
#include "platform/anim/AnimatorSystem.h"

#include "platform/anim/Animator.h"

namespace ff {

void AnimatorSystem::Add(Animator& animator) { animators_.emplace_back(animator); }

void AnimatorSystem::AfterRoutines(float deltaTime, float /*realDelta*/) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < animators_.size(); ++i) {
    Animator* a = animators_[i].Get();
    if (a == nullptr) continue;
    animators_[kept++] = animators_[i];
    if (a->isActiveAndEnabled()) a->Advance(deltaTime);
  }
  animators_.resize(kept);
}

}  // namespace ff

// Mapping animations onto state-machine parameters.
#include "game/character/CharAnimator.h"

namespace ff {

void CharAnimator::SetUp(Animator& animator_) {
  animator = animator_;
  RegisterAnimation(Animation::Idle, AnimationModel("Idle", true));
  RegisterAnimation(Animation::Move, AnimationModel("Walking", true));
  RegisterAnimation(Animation::Win, AnimationModel("Win", true));
  RegisterAnimation(Animation::Fall, AnimationModel("Falling", true));
}

void CharAnimator::RegisterAnimation(Animation animation, AnimationModel model) {
  animations.insert_or_assign(animation, std::move(model));
}

const AnimationModel* CharAnimator::Model(Animation animation) const {
  const auto it = animations.find(animation);
  return it == animations.end() ? nullptr : &it->second;
}

void CharAnimator::SetAnimation(Animation animation, int level, bool active) {
  Animator* machine = animator.Get();
  const AnimationModel* next = Model(animation);
  if (machine == nullptr || next == nullptr) return;
  // A trigger left set would fire its transition later, out of turn; a state's bool is the content's
  // business and stays as it is.
  if (const AnimationModel* cur = Model(currentAnimation); cur != nullptr && !cur->isState() && !next->isState()) {
    machine->ResetTrigger(cur->animName());
  }
  currentAnimation = animation;
  if (!next->isState()) {
    machine->SetTrigger(next->animName());
    return;
  }
  if (level == -1) {
    machine->SetBool(next->animName(), active);
  } else {
    machine->SetInteger(next->animName(), level);
  }
}

}  // namespace ff

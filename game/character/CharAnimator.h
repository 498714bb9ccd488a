// The driver between the game logic and a character's animation state machine: the logic names an
// Animation, the driver sets the parameter registered for it. The machine's content decides which of
// the true states shows; setting one animation never clears another.
#pragma once

#include <map>

#include "game/character/Animation.h"
#include "game/character/AnimationModel.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ff {

class CharAnimator : public Cloneable<CharAnimator> {
 public:
  // Stores the machine and registers Idle, Move ("Walking"), Win and Fall ("Falling") as states.
  void SetUp(Animator& animator);
  void RegisterAnimation(Animation animation, AnimationModel model);
  // level -1 sets the bool parameter to `active`; any other level sets the integer parameter.
  void SetAnimation(Animation animation, int level = -1, bool active = true);

  Animation CurrentAnimation() const { return currentAnimation; }
  const AnimationModel* Model(Animation animation) const;
  Animator* GetAnimator() const { return animator.Get(); }

 private:
  Ref<Animator> animator;
  Animation currentAnimation = Animation::Idle;
  std::map<Animation, AnimationModel> animations;
};

}  // namespace ff

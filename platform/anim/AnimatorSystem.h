// Advances every live Animator once per frame with game time, after the frame update and the waiting
// routines, so parameters set in Update show in the same frame's pose.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace ff {

class Animator;

class AnimatorSystem final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterRoutines, SystemPriority::Animators}; }
  void Add(Animator& animator);
  std::size_t Count() const { return animators_.size(); }

  void AfterRoutines(float deltaTime, float realDelta) override;

 private:
  std::vector<Ref<Animator>> animators_;
};

}  // namespace ff

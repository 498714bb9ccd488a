// A fresh engine with a tween manager, frames stepped in quarter seconds so that tween times land
// exactly on the values under test, and a plain value to animate.
#pragma once

#include <functional>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"

namespace ff::test {

// A component with one number, standing in for a material, an image or an audio source.
class ValueHolder : public Cloneable<ValueHolder, Component> {
 public:
  float value = 0.0f;
};

class TweenTest : public EngineTest {
 protected:
  static constexpr double Quarter = 0.25;

  float value = 0.0f;

  // A linear tween of `value` that belongs to nothing.
  Tween ValueTo(float end, float duration) {
    return Tweens::To<float>(
               nullptr, [this] { return value; }, [this](float v) { value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  Tween HolderTo(ValueHolder& h, float end, float duration) {
    return Tweens::To<float>(
               &h, [&h] { return h.value; }, [&h](float v) { h.value = v; }, end, duration)
        .SetEase(Ease::Linear);
  }
  void Quarters(int n) { Frames(n, Quarter); }
  TweenManager& manager() { return engine.Service<TweenManager>(); }
};

}  // namespace ff::test

// One timed animation or delayed action of AnimationManager: which thing it drives, from which value
// to which, how long, and what runs when it ends. A record with nothing to drive is a plain delay.
#pragma once

#include "game/services/AnimationType.h"
#include "platform/core/InlineFunction.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"

namespace ff {

class AudioSource;
class Rigidbody;

class AnimationData {
 public:
  // Held in place: a completion action's captures (a few references, a number) fit its room, so
  // scheduling one during play allocates nothing.
  using Action = InlineFunction<void()>;

  AnimationData() = default;
  // Position, scale, rotation.
  AnimationData(Ref<SceneObject> animatedObject, Vec3 startValues, Vec3 targetValues, float duration,
                AnimationType animationType, Action doAfterEnd, bool isTimeIrrelevant);
  // Velocity of a body.
  AnimationData(Ref<SceneObject> animatedObject, Ref<Rigidbody> rigidbody, Vec3 startValues, Vec3 targetValues,
                float duration, AnimationType animationType, Action doAfterEnd, bool isTimeIrrelevant);
  // Follow record: heads for targetObject's local position + offset.
  AnimationData(Ref<SceneObject> animatedObject, Ref<SceneObject> targetObject, Vec3 startValues, Vec3 offset,
                float duration, AnimationType animationType, Action doAfterEnd, bool isTimeIrrelevant);
  // Opacity of an image or a text label.
  AnimationData(Ref<SceneObject> animatedObject, float startValue, float targetValue, float duration,
                AnimationType animationType, Action doAfterEnd, bool isTimeIrrelevant);
  // Pitch of an audio source.
  AnimationData(Ref<AudioSource> audioSource, float startValue, float targetValue, float duration,
                AnimationType animationType, Action doAfterEnd, bool isTimeIrrelevant);
  // Camera rig: follow offset (startValues → targetValues) and aim offset (…2).
  AnimationData(Vec3 startValues, Vec3 startValues2, Vec3 targetValues, Vec3 targetValues2, float duration,
                Action doAfterEnd, bool isTimeIrrelevant);
  // Delay.
  AnimationData(float duration, Action doAfterEnd, bool isTimeIrrelevant);

  Ref<SceneObject> animatedObject;
  Ref<SceneObject> targetObject;
  Ref<AudioSource> audioSource;
  float duration = 0.0f;
  float timeCounter = 0.0f;
  bool isTimeIrrelevant = false;
  AnimationType animationType = AnimationType::Position;
  Ref<Rigidbody> rigidbody;
  Vec3 startValues{0.0f};
  Vec3 startValues2{0.0f};
  Vec3 targetValues{0.0f};
  Vec3 targetValues2{0.0f};
  Vec3 offset{0.0f};
  float startValue = 0.0f;
  float targetValue = 0.0f;
  float arcHeight = 0.0f;  // carried for old content; nothing reads it
  Action doAfterEnd;
};

}  // namespace ff

// The record's constructors: each sets only what its kind uses, the rest stays zero or none.
#include "game/services/AnimationData.h"

#include <utility>

namespace ff {

// Fills animation records through overloads that differ only in their argument types. Members a
// constructor does not name keep the defaults of their declarations, so the elapsed time starts at
// zero. Which references are set decides how the manager applies a record: an animated object is
// tested first, then an audio source, then the Camera kind. A record matching none of these only
// counts down to its end action.
AnimationData::AnimationData(Ref<SceneObject> animatedObject_, Vec3 startValues_, Vec3 targetValues_,
                             float duration_, AnimationType animationType_, Action doAfterEnd_,
                             bool isTimeIrrelevant_)
    : animatedObject(animatedObject_),
      duration(duration_),
      isTimeIrrelevant(isTimeIrrelevant_),
      animationType(animationType_),
      startValues(startValues_),
      targetValues(targetValues_),
      doAfterEnd(std::move(doAfterEnd_)) {}

// A delegating constructor cannot initialise members itself, so the body assigns the body
// reference after the shared fields are set.
AnimationData::AnimationData(Ref<SceneObject> animatedObject_, Ref<Rigidbody> rigidbody_, Vec3 startValues_,
                             Vec3 targetValues_, float duration_, AnimationType animationType_, Action doAfterEnd_,
                             bool isTimeIrrelevant_)
    : AnimationData(animatedObject_, startValues_, targetValues_, duration_, animationType_, std::move(doAfterEnd_),
                    isTimeIrrelevant_) {
  rigidbody = rigidbody_;
}

// The second vector goes to offset, and targetValues stays zero: the goal is worked out anew on
// each step from the target's current position.
AnimationData::AnimationData(Ref<SceneObject> animatedObject_, Ref<SceneObject> targetObject_, Vec3 startValues_,
                             Vec3 offset_, float duration_, AnimationType animationType_, Action doAfterEnd_,
                             bool isTimeIrrelevant_)
    : animatedObject(animatedObject_),
      targetObject(targetObject_),
      duration(duration_),
      isTimeIrrelevant(isTimeIrrelevant_),
      animationType(animationType_),
      startValues(startValues_),
      offset(offset_),
      doAfterEnd(std::move(doAfterEnd_)) {}

// Uses the single-number pair startValue and targetValue; the vector pairs stay zero.
AnimationData::AnimationData(Ref<SceneObject> animatedObject_, float startValue_, float targetValue_,
                             float duration_, AnimationType animationType_, Action doAfterEnd_,
                             bool isTimeIrrelevant_)
    : animatedObject(animatedObject_),
      duration(duration_),
      isTimeIrrelevant(isTimeIrrelevant_),
      animationType(animationType_),
      startValue(startValue_),
      targetValue(targetValue_),
      doAfterEnd(std::move(doAfterEnd_)) {}

// animatedObject must stay empty here, because the manager reaches its audio branch only when
// there is no object.
AnimationData::AnimationData(Ref<AudioSource> audioSource_, float startValue_, float targetValue_, float duration_,
                             AnimationType animationType_, Action doAfterEnd_, bool isTimeIrrelevant_)
    : audioSource(audioSource_),
      duration(duration_),
      isTimeIrrelevant(isTimeIrrelevant_),
      animationType(animationType_),
      startValue(startValue_),
      targetValue(targetValue_),
      doAfterEnd(std::move(doAfterEnd_)) {}

// The kind is fixed to Camera rather than passed in. No camera reference is stored; the manager
// looks the rig up on each step.
AnimationData::AnimationData(Vec3 startValues_, Vec3 startValues2_, Vec3 targetValues_, Vec3 targetValues2_,
                             float duration_, Action doAfterEnd_, bool isTimeIrrelevant_)
    : duration(duration_),
      isTimeIrrelevant(isTimeIrrelevant_),
      animationType(AnimationType::Camera),
      startValues(startValues_),
      startValues2(startValues2_),
      targetValues(targetValues_),
      targetValues2(targetValues2_),
      doAfterEnd(std::move(doAfterEnd_)) {}

// The kind stays Position by default, which moves nothing because there is no object to apply it
// to.
AnimationData::AnimationData(float duration_, Action doAfterEnd_, bool isTimeIrrelevant_)
    : duration(duration_), isTimeIrrelevant(isTimeIrrelevant_), doAfterEnd(std::move(doAfterEnd_)) {}

}  // namespace ff

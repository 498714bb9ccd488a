// The record sweep, the operations that add records, and the camera rig's offsets and shake.
#include "game/services/AnimationManager.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/math/Rotation.h"

namespace ff {

namespace {

// Runs timed records: the Animate methods and RunAfterSomeTime append them, and a per-frame sweep
// advances each one, applies its eased value and later runs its end action. Actions may append
// more records while the sweep is under way, so the loop works by index and keeps a gap count that
// RecordCount relies on. The camera rig shares the same sweep: offsets can be set at once or
// through a Camera record, and the shake timer advances before any record. Without a follow camera
// the rig methods do nothing or return zero.
float Smoothstep(float counter, float duration) {
  // A duration of zero or less counts as finished, which avoids a division by zero.
  float t = duration > 0.0f ? counter / duration : 1.0f;
  // The step that ends a record usually overshoots, for example 0.6 s counted against 0.5 s, and
  // the clamp makes it land exactly on the target.
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  // The slope is zero at both ends, so motion starts and stops gently: t = 0.25 gives 0.0625 * 2.5
  // = 0.15625, and t = 0.5 gives 0.5.
  return t * t * (3.0f - 2.0f * t);
}

Vec3 Lerp(const Vec3& a, const Vec3& b, float s) { return a + (b - a) * s; }

}  // namespace

// --- operations ----------------------------------------------------------------------------------

void AnimationManager::AnimatePosition(SceneObject& animatedObject, Vec3 targetTranslation, float duration,
                                       Action doAfterEnd, bool isTimeIrrelevant) {
  // An earlier Position record for the same object is not cancelled. Both write in every sweep
  // until they end, and the one created later has the last word.
  animations.emplace_back(Ref<SceneObject>(animatedObject), animatedObject.transform().localPosition(),
                          targetTranslation, duration, AnimationType::Position, std::move(doAfterEnd),
                          isTimeIrrelevant);
}

void AnimationManager::AnimatePosition(SceneObject& animatedObject, SceneObject& targetObject, Vec3 offset,
                                       float duration, Action doAfterEnd, bool isTimeIrrelevant) {
  // The start position is kept to derive the speed in Apply, not to interpolate from.
  animations.emplace_back(Ref<SceneObject>(animatedObject), Ref<SceneObject>(targetObject),
                          animatedObject.transform().localPosition(), offset, duration, AnimationType::Position,
                          std::move(doAfterEnd), isTimeIrrelevant);
}

void AnimationManager::AnimateVelocity(SceneObject& animatedObject, Rigidbody& rigidbody, Vec3 targetVelocity,
                                       float duration, Action doAfterEnd, bool isTimeIrrelevant) {
  animations.emplace_back(Ref<SceneObject>(animatedObject), Ref<Rigidbody>(rigidbody), rigidbody.velocity(),
                          targetVelocity, duration, AnimationType::Velocity, std::move(doAfterEnd), isTimeIrrelevant);
}

void AnimationManager::AnimateScale(SceneObject& animatedObject, Vec3 targetScale, float duration,
                                    Action doAfterEnd, bool isTimeIrrelevant) {
  animations.emplace_back(Ref<SceneObject>(animatedObject), animatedObject.transform().localScale(), targetScale,
                          duration, AnimationType::Scale, std::move(doAfterEnd), isTimeIrrelevant);
}

void AnimationManager::AnimateRotation(SceneObject& animatedObject, Vec3 targetRotation, float duration,
                                       Action doAfterEnd, bool isTimeIrrelevant) {
  animations.emplace_back(Ref<SceneObject>(animatedObject), animatedObject.transform().eulerAngles(),
                          targetRotation, duration, AnimationType::Rotation, std::move(doAfterEnd),
                          isTimeIrrelevant);
}

void AnimationManager::AnimateSoundPitch(AudioSource& audio, float targetValue, float duration, Action doAfterEnd,
                                         bool isTimeIrrelevant) {
  animations.emplace_back(Ref<AudioSource>(audio), audio.pitch(), targetValue, duration, AnimationType::Audio_Pitch,
                          std::move(doAfterEnd), isTimeIrrelevant);
}

void AnimationManager::RunAfterSomeTime(float duration, Action doAfterEnd, bool isTimeIrrelevant) {
  // The action does not run inside this call, even with a duration of 0; it runs when a sweep next
  // visits the record.
  animations.emplace_back(duration, std::move(doAfterEnd), isTimeIrrelevant);
}

void AnimationManager::AnimateCamera(Vec3 transporterTargetValues, Vec3 composerTargetValues, float duration,
                                     Action doAfterEnd, bool isTimeIrrelevant) {
  animations.emplace_back(FollowOffset(), AimOffset(), transporterTargetValues, composerTargetValues, duration,
                          std::move(doAfterEnd), isTimeIrrelevant);
}

// --- the sweep -----------------------------------------------------------------------------------

void AnimationManager::Update() {
  const GameTime& time = engine().time();
  Sweep(time.FrameDelta(), time.RealDelta(), time.FixedDelta());
}

// A visit either advances a record or ends it, so the end action runs one sweep after the final
// value was applied. With a duration of 0.5 and steps of 0.2 the counter reaches 0.2, 0.4 and 0.6;
// the third sweep applies the target and the fourth runs the action.
void AnimationManager::Sweep(float deltaTime, float realDelta, float physicsStepDelta) {
  // This stands before the early return so that the shake timer also advances when there are no
  // records.
  if (camShakeCd > curCamShakeCd) {
    curCamShakeCd += deltaTime;
  } else {
    StopShakeCam();
  }
  if (animations.empty() || physicsStepDelta > 1.0f) return;

  // Records that end leave a gap which the running ones behind them close up as they are visited, so a
  // sweep stays linear even when many records end together. The count is read afresh on every visit:
  // records that a completion action adds are swept too.
  sweeping_ = true;
  gap_ = 0;
  std::size_t kept = 0;
  // Between visits kept + gap_ equals i. If A and C of three records have ended and B runs, B
  // moves to slot 0, gap_ ends at 2, and the list is cut to one record.
  for (std::size_t i = 0; i < animations.size(); ++i) {
    if (animations[i].timeCounter < animations[i].duration) {
      AnimationData& record = animations[i];
      record.timeCounter += record.isTimeIrrelevant ? realDelta : deltaTime;
      Apply(record, deltaTime);
      // The test avoids moving a record onto itself while no gap has opened yet.
      if (kept != i) animations[kept] = std::move(record);
      ++kept;
      continue;
    }
    // The action may add records and so move the list: it runs from a local, and the record counts
    // as removed only once its action is over.
    Action action = std::move(animations[i].doAfterEnd);
    if (action) {
      try {
        action();
      } catch (...) {
        // The error goes on to the caller; the list must still hold each running record exactly once.
        animations.erase(animations.begin() + static_cast<std::ptrdiff_t>(kept),
                         animations.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        gap_ = 0;
        sweeping_ = false;
        throw;
      }
    }
    ++gap_;
  }
  animations.resize(kept);
  gap_ = 0;
  sweeping_ = false;
}

// Ended records still occupy slots until the sweep closes, so they are subtracted; between sweeps
// gap_ is zero.
std::size_t AnimationManager::RecordCount() const { return animations.size() - gap_; }

const std::vector<AnimationData>& AnimationManager::Records() const {
  Expect(!sweeping_, "AnimationManager::Records: the list is being swept; use RecordCount");
  return animations;
}

// If a record's object reference yields null, nothing is applied, but Sweep still counts the
// record down and runs its action.
void AnimationManager::Apply(AnimationData& r, float deltaTime) {
  const float s = Smoothstep(r.timeCounter, r.duration);
  if (SceneObject* obj = r.animatedObject.Get()) {
    Transform& t = obj->transform();
    switch (r.animationType) {
      case AnimationType::Position:
        if (SceneObject* target = r.targetObject.Get()) {
          const Vec3 goal = target->transform().localPosition() + r.offset;
          // The floor of 0.1 s keeps the speed from growing without limit as the remaining time
          // nears zero.
          const float remaining = std::max(r.duration - r.timeCounter, 0.1f);
          // Speed comes from the whole distance between start and current goal, not from what is
          // left: 10 units with 2 s remaining and a 0.02 s frame give a step of 0.1.
          const float step = Distance(r.startValues, goal) / remaining * deltaTime;
          const Vec3 here = t.localPosition();
          const Vec3 towards = goal - here;
          const float dist = glm::length(towards);
          // Snapping to the goal prevents overshoot and also covers a distance of zero, which
          // could not be divided by.
          t.SetLocalPosition(dist <= step ? goal : here + towards / dist * step);
        } else {
          t.SetLocalPosition(Lerp(r.startValues, r.targetValues, s));
        }
        break;
      case AnimationType::Scale: t.SetLocalScale(Lerp(r.startValues, r.targetValues, s)); break;
      case AnimationType::Rotation:
        // Blends between two orientations instead of blending each Euler angle on its own.
        t.SetRotation(Rotation::Slerp(Rotation::Euler(r.startValues), Rotation::Euler(r.targetValues), s));
        break;
      case AnimationType::Velocity:
        if (Rigidbody* body = r.rigidbody.Get()) body->SetVelocity(Lerp(r.startValues, r.targetValues, s));
        break;
      // Image and text-label opacity wait for the interface toolkit; no game code animates them yet.
      case AnimationType::Opacity:
      case AnimationType::TextOpacity:
      case AnimationType::Audio_Pitch:
      case AnimationType::Position_Curve:
      case AnimationType::Camera: break;
    }
  } else if (AudioSource* audio = r.audioSource.Get()) {
    if (r.animationType == AnimationType::Audio_Pitch) audio->SetPitch(r.startValue + (r.targetValue - r.startValue) * s);
  } else if (r.animationType == AnimationType::Camera) {
    if (auto* transporter = Transporter()) transporter->followOffset = Lerp(r.startValues, r.targetValues, s);
    if (auto* composer = Composer()) composer->aimOffset = Lerp(r.startValues2, r.targetValues2, s);
  }
}

// --- camera rig ----------------------------------------------------------------------------------

void AnimationManager::OnStart() {
  // The camera must be found first, since both calls below reach the rig through vcam.
  if (SceneObject* o = scene().FindWithTag("VCAM")) vcam = o->GetComponent<FollowCamera>();
  ResetCamera(0.0f);
  StopShakeCam();
}

// These pointers lead into the camera component, so they are fetched for each use and not stored.
FollowCamera::FollowStage* AnimationManager::Transporter() const { return vcam ? &vcam->body : nullptr; }
FollowCamera::AimStage* AnimationManager::Composer() const { return vcam ? &vcam->aim : nullptr; }
FollowCamera::NoiseStage* AnimationManager::Noise() const { return vcam ? &vcam->noise : nullptr; }

Vec3 AnimationManager::FollowOffset() const { return vcam ? vcam->body.followOffset : Vec3(0.0f); }
Vec3 AnimationManager::AimOffset() const { return vcam ? vcam->aim.aimOffset : Vec3(0.0f); }
float AnimationManager::NoiseAmplitude() const { return vcam ? vcam->noise.amplitudeGain : 0.0f; }
float AnimationManager::NoiseFrequency() const { return vcam ? vcam->noise.frequencyGain : 0.0f; }

// Offsets do not add up: passing (0, 5, 0) twice leaves the height at 25 + 5 = 30. A Camera record
// still running overwrites the value in its next sweep.
void AnimationManager::SetCameraOffset(Vec3 offset) {
  if (auto* transporter = Transporter()) transporter->followOffset = initialTransporterValues + offset;
}

void AnimationManager::ResetCamera(float duration) {
  // Only exactly zero applies at once; other durations add a Camera record that starts from the
  // current offsets.
  if (duration == 0.0f) {
    if (auto* transporter = Transporter()) transporter->followOffset = initialTransporterValues;
    if (auto* composer = Composer()) composer->aimOffset = initialComposerValues;
  } else {
    AnimateCamera(initialTransporterValues, initialComposerValues, duration);
  }
}

// Resets the rig only; the records and their pending actions stay in the list.
void AnimationManager::Reset() {
  ResetCamera(0.0f);
  StopShakeCam();
}

void AnimationManager::StartShakeCam(float multiplier) {
  if (auto* noise = Noise()) {
    noise->amplitudeGain = multiplier * 0.85f;
    noise->frequencyGain = 0.025f;
  }
  // Restarting the counter gives a repeated shake its full time again.
  curCamShakeCd = 0.0f;
}

void AnimationManager::StopShakeCam() {
  if (auto* noise = Noise()) {
    noise->amplitudeGain = 0.0f;
    noise->frequencyGain = 0.0f;
  }
}

}  // namespace ff

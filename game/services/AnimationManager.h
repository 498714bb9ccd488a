// The game's one service for timed animations and delayed actions, and the owner of the follow
// camera's offsets and shake. Records are swept once per frame in creation order; the list is never
// cleared, so delays pending when a session ends still run afterwards.
#pragma once

#include <vector>

#include "game/services/AnimationData.h"
#include "game/services/AnimationType.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace ff {

class AudioSource;
class Rigidbody;

class AnimationManager : public Cloneable<AnimationManager> {
 public:
  using AnimationData = ff::AnimationData;
  using Action = AnimationData::Action;

  // --- timed animations and delays: each adds one record, reading its start value now.
  // targetTranslation is an absolute local position, not a displacement.
  void AnimatePosition(SceneObject& animatedObject, Vec3 targetTranslation, float duration,
                       Action doAfterEnd = nullptr, bool isTimeIrrelevant = false);
  // Follows targetObject's local position + offset.
  void AnimatePosition(SceneObject& animatedObject, SceneObject& targetObject, Vec3 offset, float duration,
                       Action doAfterEnd = nullptr, bool isTimeIrrelevant = false);
  void AnimateVelocity(SceneObject& animatedObject, Rigidbody& rigidbody, Vec3 targetVelocity, float duration,
                       Action doAfterEnd = nullptr, bool isTimeIrrelevant = false);
  void AnimateScale(SceneObject& animatedObject, Vec3 targetScale, float duration, Action doAfterEnd = nullptr,
                    bool isTimeIrrelevant = false);
  // Euler angles in degrees; the start is the object's world rotation.
  void AnimateRotation(SceneObject& animatedObject, Vec3 targetRotation, float duration,
                       Action doAfterEnd = nullptr, bool isTimeIrrelevant = false);
  void AnimateSoundPitch(AudioSource& audio, float targetValue, float duration, Action doAfterEnd = nullptr,
                         bool isTimeIrrelevant = false);
  void RunAfterSomeTime(float duration, Action doAfterEnd, bool isTimeIrrelevant = false);

  // --- camera rig
  void AnimateCamera(Vec3 transporterTargetValues, Vec3 composerTargetValues, float duration,
                     Action doAfterEnd = nullptr, bool isTimeIrrelevant = false);
  // Follow offset := default + offset, at once; the aim offset is left alone.
  void SetCameraOffset(Vec3 offset);
  void ResetCamera(float duration = 0.0f);
  void Reset();
  void StartShakeCam(float multiplier = 1.0f);
  void StopShakeCam();

  // The rig's current offsets and noise, zero when the scene has no follow camera.
  Vec3 FollowOffset() const;
  Vec3 AimOffset() const;
  float NoiseAmplitude() const;
  float NoiseFrequency() const;

  // One sweep with explicit clocks; Update calls it with the engine's game, real and physics-step
  // deltas. A physics-step delta above 1 s means the clock is not sane, and nothing may end on it.
  void Sweep(float deltaTime, float realDelta, float physicsStepDelta);

  // Records still in the list; during the sweep, those not yet ended (completion actions may ask).
  std::size_t RecordCount() const;
  // The list itself, between sweeps only.
  const std::vector<AnimationData>& Records() const;
  float CamShakeCounter() const { return curCamShakeCd; }

  static constexpr Vec3 InitialTransporterValues{3.0f, 25.0f, -23.0f};
  static constexpr Vec3 InitialComposerValues{0.0f, 6.0f, 0.0f};

 protected:
  void OnStart() override;
  void Update() override;

 private:
  void Apply(AnimationData& record, float deltaTime);
  FollowCamera::FollowStage* Transporter() const;
  FollowCamera::AimStage* Composer() const;
  FollowCamera::NoiseStage* Noise() const;

  std::vector<AnimationData> animations;
  Ref<FollowCamera> vcam;
  Vec3 initialTransporterValues = InitialTransporterValues;
  Vec3 initialComposerValues = InitialComposerValues;
  float camShakeCd = 100000.0f;
  float curCamShakeCd = 0.0f;
  bool sweeping_ = false;
  std::size_t gap_ = 0;  // records ended so far in the running sweep
};

}  // namespace ff

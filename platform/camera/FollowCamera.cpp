// Damping in the follow target's heading frame, aiming, and the Perlin shake.
#include "platform/camera/FollowCamera.h"

#include <cmath>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/math/Mathf.h"

namespace ff {

namespace {

// The target's heading only: a runner that tilts or tumbles must not swing the camera round.
Quat HeadingFrame(const Transform& target) {
  const Vec3 f = target.forward();
  // Measured from +z towards +x, so a forward of (1, 0, 0) gives 90 degrees; f.y is left out,
  // which drops the tilt.
  const float heading = std::atan2(f.x, f.z) * Mathf::Rad2Deg;
  return Rotation::AngleAxis(heading, Vectors::Up);
}

float Damp(float current, float target, float& velocity, float smoothTime, float dt) {
  if (smoothTime <= 0.0f) {
    // Clears the speed so that none carries over if smoothing is turned on later.
    velocity = 0.0f;
    return target;
  }
  return Mathf::SmoothDamp(current, target, velocity, smoothTime, dt);
}

// Perlin noise is exactly 0.5 on its lattice, so the rows sit off it and apart from each other.
float Signal(int channel, float t) {
  // Channels read rows 7.13 apart (0.37, 7.50, ...), and the scaling maps noise of 0.5 to 0.
  return Mathf::PerlinNoise(0.37f + 7.13f * static_cast<float>(channel), t) * 2.0f - 1.0f;
}

}  // namespace

void FollowCamera::OnCreate() {
  basePosition_ = transform().position();
  baseRotation_ = transform().rotation();
  engine().Service<CameraSystem>().AddRig(*this);
}

Vec3 FollowCamera::DesiredPosition(const Transform& target) const {
  return target.position() + HeadingFrame(target) * body.followOffset;
}

void FollowCamera::SnapToTargets() {
  velocity_ = Vec3(0.0f);
  if (SceneObject* f = follow.Get()) {
    basePosition_ = DesiredPosition(f->transform());
    // Lets the next Advance damp from here. Without a follow target the flag is left alone, so an
    // unplaced rig still snaps to its first target.
    placed_ = true;
  }
  Look(0.0f, true);
}

void FollowCamera::Look(float deltaTime, bool snap) {
  SceneObject* l = lookAt.Get();
  if (l == nullptr) return;
  const Vec3 dir = l->transform().position() + aim.aimOffset - basePosition_;
  // A target at the camera's own position gives no direction to look in, so the last orientation
  // stays.
  if (glm::length(dir) < 1e-6f) return;
  const Quat wanted = Rotation::LookRotation(dir, Vectors::Up);
  if (snap || aim.damping <= 0.0f) {
    baseRotation_ = wanted;
  } else {
    // The share turned depends on elapsed time, not on frame count: with damping 0.5, a step of
    // 0.5 s covers 1 - 1/e, about 63%, as do two steps of 0.25 s.
    baseRotation_ = Rotation::Slerp(baseRotation_, wanted, 1.0f - std::exp(-deltaTime / aim.damping));
  }
}

void FollowCamera::Advance(float deltaTime, Camera* mainCamera) {
  bool snapLook = false;
  if (SceneObject* f = follow.Get()) {
    const Transform& target = f->transform();
    if (!placed_) {
      // The first frame with a target places the rig; damping from wherever it was built looks broken.
      basePosition_ = DesiredPosition(target);
      velocity_ = Vec3(0.0f);
      placed_ = true;
      snapLook = true;
    } else {
      const Quat frame = HeadingFrame(target);
      const Quat inv = glm::inverse(frame);
      // The offset is measured from the target's new position: if a settled rig at z -5 sees its
      // target move 1 ahead, this reads -6 and damping draws it back towards -5.
      const Vec3 current = inv * (basePosition_ - target.position());
      const Vec3 wanted = body.followOffset;
      Vec3 next;
      for (int i = 0; i < 3; ++i) next[i] = Damp(current[i], wanted[i], velocity_[i], body.damping[i], deltaTime);
      basePosition_ = target.position() + frame * next;
    }
  }
  // Comes after the move because the look direction starts at basePosition_.
  Look(deltaTime, snapLook);

  noiseTime_ += deltaTime * noise.frequency * noise.frequencyGain;
  if (noise.amplitudeGain != 0.0f) {
    for (int i = 0; i < 3; ++i) {
      noisePosition_[i] = noise.amplitudeGain * noise.positionAmplitude[i] * Signal(i, noiseTime_);
      noiseAngles_[i] = noise.amplitudeGain * noise.angleAmplitude[i] * Signal(i + 3, noiseTime_);
    }
  } else {
    noisePosition_ = Vec3(0.0f);
    noiseAngles_ = Vec3(0.0f);
  }

  const Vec3 position = basePosition_ + baseRotation_ * noisePosition_;
  const Quat rotation = Rotation::Normalize(baseRotation_ * Rotation::Euler(noiseAngles_));
  transform().SetPositionAndRotation(position, rotation);
  Camera* cam = output ? output.Get() : mainCamera;
  // A rig on the camera's own object has already written this pose above.
  if (cam != nullptr && &cam->gameObject() != &gameObject()) {
    cam->transform().SetPositionAndRotation(position, rotation);
  }
}

}  // namespace ff

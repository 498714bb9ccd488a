// The follow-camera rig: a virtual camera that trails a follow target at an offset kept in the
// target's heading frame, looks at a look-at target plus an aim offset, and shakes with smooth noise.
// CameraSystem advances it after the late update and copies its pose onto the camera it drives.
//
// Cleared targets are part of play (the camera stops following when the player dies): without a
// follow target the rig stays where it is, without a look-at target it keeps its orientation.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace ff {

class Camera;

class FollowCamera : public Cloneable<FollowCamera, Component> {
 public:
  // Where the camera sits: follow target position + heading rotation * followOffset.
  struct FollowStage {
    Vec3 followOffset{0.0f, 2.0f, -5.0f};
    // Smoothing time in seconds per axis of the heading frame (x right, y up, z ahead); 0 snaps.
    Vec3 damping{1.0f, 1.0f, 1.0f};
  };
  // Where it looks: look-at target position + aimOffset (world axes).
  struct AimStage {
    Vec3 aimOffset{0.0f};
    float damping = 0.0f;  // seconds; 0 looks exactly at the point every frame
  };
  // Shake: the gains scale a profile. Each axis follows its own smooth noise signal in [-1, 1].
  struct NoiseStage {
    float amplitudeGain = 0.0f;
    float frequencyGain = 0.0f;
    Vec3 positionAmplitude{0.3f, 0.3f, 0.3f};  // world units at amplitude gain 1, camera's own axes
    Vec3 angleAmplitude{1.5f, 1.5f, 1.0f};     // degrees (pitch, yaw, roll) at amplitude gain 1
    float frequency = 100.0f;                  // noise cycles per second at frequency gain 1
  };

  Ref<SceneObject> follow;
  Ref<SceneObject> lookAt;
  FollowStage body;
  AimStage aim;
  NoiseStage noise;
  // The camera this rig drives; null: the engine's main camera (CameraSystem::MainCamera).
  Ref<Camera> output;

  // The rig's pose before shake; the shake is laid on top and never feeds back into the damping.
  const Vec3& basePosition() const { return basePosition_; }
  const Quat& baseRotation() const { return baseRotation_; }
  // This frame's shake, in the camera's own axes (position) and degrees (angles).
  const Vec3& noisePosition() const { return noisePosition_; }
  const Vec3& noiseAngles() const { return noiseAngles_; }

  // Jumps to the targets at once, dropping the damping's momentum (after a level is built).
  void SnapToTargets();

  // One update: damping, aim, noise, then the pose is written to this object and the driven camera.
  void Advance(float deltaTime, Camera* mainCamera);

 protected:
  void OnCreate() override;

 private:
  Vec3 DesiredPosition(const Transform& target) const;
  void Look(float deltaTime, bool snap);

  bool placed_ = false;
  Vec3 basePosition_{0.0f};
  Quat baseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 velocity_{0.0f};  // of the damping, in the heading frame
  float noiseTime_ = 0.0f;
  Vec3 noisePosition_{0.0f};
  Vec3 noiseAngles_{0.0f};
};

}  // namespace ff

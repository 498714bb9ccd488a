// Moves one runner (the player or a racing bot): steering by drag or by the bot driver's heading,
// forward motion, the ground test, gliding with wing shedding, free fall and the death height.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/RaycastHit.h"

namespace ff {

class AnimationManager;
class Animator;
class AudioManager;
class CharAnimator;
class CharCollecter;
class ParticleEmitter;
class Rigidbody;
class SceneManager;
class SceneObject;
class TrailRenderer;

class CharMovement : public Cloneable<CharMovement> {
 public:
  CharMovement() = default;
  // A copy keeps the tuning and the mode; peers and motion belong to the runner it lands on.
  CharMovement(const CharMovement& o);

  bool ProcessTouch();
  void Move();
  void ApplyGravity();
  void TryGlide();
  bool IsFalling();
  void StopFlyUtils();
  void SetDeathLimit(float y) { deathLimit = y; }
  void SetSpeedBoosted(bool isBoosted);
  void SetTargetRotation(float value) { targetRotation = value; }
  void SetBot(bool isBot);

  float moveSpeed = 12.0f;
  float steerSpeed = 0.3f;
  float glideGravity = 7.0f;
  float boostSpeed = 48.0f;
  float glideSpeed = 18.0f;
  float gravity = 2.4f;
  float glideCd = 0.1f;
  Vec2 touchStartPosition{-1.0f, -1.0f};
  Vec2 touchPosition{-1.0f, -1.0f};
  float rotation = 0.0f;
  Vec3 forwardForce{0.0f};
  Vec3 downForce{0.0f};
  float curGlideCd = 0.0f;
  bool isTouching = false;
  bool isGliding = false;
  bool isSpeedBoosted = false;
  float deathLimit = -1000.0f;
  float targetRotation = -1.0f;
  bool isBot = false;
  Ref<SceneManager> sceneManager;
  Ref<AudioManager> audioManager;
  Ref<AnimationManager> animManager;
  Ref<Rigidbody> rigidbody;
  Ref<CharAnimator> animator;
  Ref<CharCollecter> collecter;
  Ref<Animator> wingAnimator;
  Ref<TrailRenderer> trailVfxLeft;
  Ref<TrailRenderer> trailVfxRight;
  Ref<ParticleEmitter> inAirVfx;          // its emission
  Ref<ParticleEmitter> inAirVfxRotation;  // its shape
  Ref<SceneObject> speedVfx;

  static constexpr float GroundDistance = 0.25f;
  static constexpr float DeepestFall = -10000.0f;
  static constexpr float ShakeMultiplier = 1.41f;
  static constexpr float TurnRate = 20.0f;  // share of the way to the wanted heading per second

 protected:
  // Makes the ground test's room while the level is built, so its first steps take nothing either.
  void OnCreate() override;
  void OnStart() override;
  void PhysicsStep() override;

 private:
  void SetTrails(bool emitting);
  void SetInAirEmission(bool on);
  // A drag ends where the finger lifted: its last movement is kept for this step's steering.
  void EndDrag(Vec2 liftedAt);

  std::vector<RaycastHit> hits_;  // reused by the ground test so a step allocates nothing
  // This runner saw the press of the finger now down (or just lifted): its drag has a start.
  bool gripped_ = false;
  // The last movement of a drag that ended since the previous step, in pixels.
  float carriedDrag_ = 0.0f;
};

}  // namespace ff

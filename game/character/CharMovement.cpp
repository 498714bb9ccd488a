// Runner movement: the physics step, pointer sampling, steering, the ground test, gliding and falling.
#include "game/character/CharMovement.h"

#include "game/character/CharAnimator.h"
#include "game/character/CharCollecter.h"
#include "game/flow/SceneManager.h"
#include "game/services/AnimationManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventLog.h"
#include "game/services/TransformExtensions.h"
#include "game/ui/GUIManager.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

namespace ff {

namespace {

template <class T>
T* OnDescendant(const Transform& root, const char* tag) {
  SceneObject* o = TransformExtensions::FirstWithTag(root, tag);
  return o != nullptr ? o->GetComponent<T>() : nullptr;
}

}  // namespace

CharMovement::CharMovement(const CharMovement& o)
    : Cloneable(o),
      moveSpeed(o.moveSpeed),
      steerSpeed(o.steerSpeed),
      glideGravity(o.glideGravity),
      boostSpeed(o.boostSpeed),
      glideSpeed(o.glideSpeed),
      gravity(o.gravity),
      glideCd(o.glideCd),
      deathLimit(o.deathLimit),
      targetRotation(o.targetRotation),
      isBot(o.isBot) {}

void CharMovement::OnCreate() {
  // The runner's own capsule, the road and whatever lies on it under the feet: a handful of hits.
  hits_.reserve(16);
}

void CharMovement::OnStart() {
  Scene& s = scene();
  sceneManager = s.FindComponentWithTag<SceneManager>("SceneManager");
  audioManager = s.FindComponentWithTag<AudioManager>("AudioManager");
  animManager = s.FindComponentWithTag<AnimationManager>("AnimationManager");
  rigidbody = gameObject().GetComponent<Rigidbody>();
  animator = gameObject().GetComponent<CharAnimator>();
  // Bots carry their collector on a child so its trigger volume can differ from the body's.
  CharCollecter* own = gameObject().GetComponent<CharCollecter>();
  collecter = own != nullptr ? own : gameObject().GetComponentInChildren<CharCollecter>(true);
  const Transform& root = transform();
  wingAnimator = OnDescendant<Animator>(root, "WingAnimator");
  trailVfxLeft = OnDescendant<TrailRenderer>(root, "KanatTrailLeft");
  trailVfxRight = OnDescendant<TrailRenderer>(root, "KanatTrailRight");
  speedVfx = TransformExtensions::FirstWithTag(root, "SpeedVfx");
  if (speedVfx) speedVfx->SetActive(false);
}

void CharMovement::PhysicsStep() {
  isTouching = ProcessTouch();
  // Read after sampling: the press that starts the game already moves the runner in this step.
  if (!sceneManager || !rigidbody) return;
  const SceneState state = sceneManager->state;
  if (state == SceneState::InGame) {
    Move();
    ApplyGravity();
    TryGlide();
  } else if (state == SceneState::DeadStage) {
    if (transform().position().y < DeepestFall) {
      rigidbody->SetVelocity(Vec3(0.0f));
    } else {
      downForce += Vec3(0.0f, -gravity, 0.0f);
      rigidbody->SetVelocity(downForce);
    }
  }
}

bool CharMovement::ProcessTouch() {
  // Inside the step the input answers with what happened since the previous step, so no press,
  // release or movement is lost to a frame that ran no step.
  const Input& input = engine().input();
  const bool held = input.PointerHeld();
  const bool pressed = input.PointerPressed();
  bool released = input.PointerReleased();
  carriedDrag_ = 0.0f;
  if (pressed && released && held) {
    // The finger came up and went down again since the last step: the old drag ends first. When it
    // also began since then, it began at the first press.
    if (input.PointerPressCount() > 1 && !gripped_) {
      touchPosition = input.PointerFirstPressPosition();
      gripped_ = true;
    }
    EndDrag(input.PointerReleasePosition());
    released = false;
  }
  if (pressed) {
    // A press on the interface's own controls (the settings) is theirs, not the start of play.
    const bool claimed = sceneManager && sceneManager->uiManager &&
                         sceneManager->uiManager->ClaimsPress(input.PointerPressPosition());
    if (sceneManager && sceneManager->state == SceneState::MainMenu && !claimed) sceneManager->StartGame();
    touchPosition = input.PointerPressPosition();
    gripped_ = true;
  }
  if (released) {
    if (!sceneManager || sceneManager->state != SceneState::InGame) {
      gripped_ = false;
      return false;
    }
    EndDrag(input.PointerReleasePosition());
    return false;
  }
  if (!held) {
    // No finger on the screen: no drag, whatever this runner saw before.
    gripped_ = false;
    touchStartPosition = Vec2(0.0f);
    touchPosition = Vec2(0.0f);
    return false;
  }
  // Without a press this runner saw (it was made while the finger was already down) there is no
  // previous point to measure from.
  if (!gripped_) return false;
  touchStartPosition = touchPosition;
  touchPosition = input.PointerPosition();
  return true;
}

void CharMovement::EndDrag(Vec2 liftedAt) {
  // The movement up to the lift still steers, in this step.
  if (gripped_ && sceneManager && sceneManager->state == SceneState::InGame) {
    carriedDrag_ = liftedAt.x - touchPosition.x;
  }
  gripped_ = false;
  touchStartPosition = Vec2(0.0f);
  touchPosition = Vec2(0.0f);
}

void CharMovement::Move() {
  // Only a finger on the screen steers: a step that took no drag sample adds nothing but the last
  // movement of a drag that ended since the previous step.
  const float drag = (isTouching ? touchPosition.x - touchStartPosition.x : 0.0f) + carriedDrag_;
  rotation += drag * steerSpeed;
  if (targetRotation != -1.0f) rotation = targetRotation;
  Transform& t = transform();
  const float factor = engine().time().FixedDelta() * TurnRate;
  t.SetRotation(Rotation::Lerp(t.rotation(), Rotation::Euler(0.0f, rotation, 0.0f), factor));
  if (!isBot && inAirVfxRotation) {
    const Vec3 cur = inAirVfxRotation->shapeRotation();
    inAirVfxRotation->SetShapeRotation(Vec3(cur.x, rotation, cur.z));
  }
  const float speed = isGliding ? (isSpeedBoosted ? boostSpeed : glideSpeed) : moveSpeed;
  forwardForce = t.forward() * speed;
  rigidbody->SetVelocity(forwardForce + downForce);
}

bool CharMovement::IsFalling() {
  PhysicsWorld& world = engine().Service<PhysicsWorld>();
  // Only roads and towers within GroundDistance count, and they have no body: neither what lies
  // further down nor any body's colliders (wings carried, shed or lying, gates, runners) need be
  // looked at, so the ray asks the statics alone.
  world.RaycastStatics(transform().position(), Vectors::Down, GroundDistance, hits_);
  for (const RaycastHit& hit : hits_) {
    if (hit.collider == nullptr || hit.distance >= GroundDistance) continue;
    const SceneObject& o = hit.collider->gameObject();
    if (o.CompareTag("Platform") || o.CompareTag("Tower")) return false;
  }
  return true;
}

void CharMovement::SetTrails(bool emitting) {
  if (trailVfxLeft) trailVfxLeft->SetEmitting(emitting);
  if (trailVfxRight) trailVfxRight->SetEmitting(emitting);
}

void CharMovement::SetInAirEmission(bool on) {
  if (!isBot && inAirVfx) inAirVfx->SetEmissionEnabled(on);
}

void CharMovement::ApplyGravity() {
  if (!IsFalling()) {
    isGliding = false;
    curGlideCd = 0.0f;
    downForce = Vec3(0.0f);
    if (animator) animator->SetAnimation(Animation::Fall, -1, false);
    if (wingAnimator) wingAnimator->SetBool("Air", false);
    if (!isBot) StopFlyUtils();
    SetTrails(false);
    SetInAirEmission(false);
    return;
  }

  if (animator) animator->SetAnimation(Animation::Fall, -1, true);
  if (wingAnimator) wingAnimator->SetBool("Air", true);
  if (!isBot) {
    if (animManager) animManager->StartShakeCam(ShakeMultiplier);
    if (audioManager) audioManager->PlayFlyingAudio();
  }
  SetTrails(true);
  SetInAirEmission(true);

  if (isGliding) {
    downForce = sceneManager->isBonusStageActive() ? Vec3(0.0f) : Vec3(0.0f, -glideGravity, 0.0f);
  } else {
    isGliding = true;
    downForce += Vec3(0.0f, -gravity, 0.0f);
  }

  if (transform().position().y < deathLimit) {
    SetTrails(false);
    if (isBot) {
      sceneManager->KillBot(gameObject());
    } else {
      SetInAirEmission(false);
      // Only the death that the session takes counts: a trap and the fall in one step die once.
      if (sceneManager->state == SceneState::InGame) {
        engine().Service<EventLog>().Record("death", {{"runner", gameObject().name()}, {"cause", "fall"}});
      }
      sceneManager->Die();
    }
  }
}

void CharMovement::TryGlide() {
  if (!isGliding) return;
  if (curGlideCd < glideCd) {
    curGlideCd += engine().time().FixedDelta();
    return;
  }
  if (collecter && collecter->ReleaseWing()) {
    curGlideCd = 0.0f;
    if (!collecter->wings.empty()) return;
    if (!isBot && inAirVfxRotation) {
      const Vec3 cur = inAirVfxRotation->shapeRotation();
      inAirVfxRotation->SetShapeRotation(Vec3(-90.0f, cur.y, 0.0f));
    }
  }
  isGliding = false;
}

void CharMovement::StopFlyUtils() {
  if (animManager) animManager->StopShakeCam();
  if (audioManager) audioManager->StopFlyingAudio();
}

void CharMovement::SetSpeedBoosted(bool isBoosted) {
  isSpeedBoosted = isBoosted;
  if (speedVfx) speedVfx->SetActive(isBoosted);
}

void CharMovement::SetBot(bool bot) {
  isBot = bot;
  if (bot) return;
  SceneObject* vfx = scene().FindWithTag("InAirVfx");
  ParticleEmitter* emitter = vfx != nullptr ? vfx->GetComponent<ParticleEmitter>() : nullptr;
  inAirVfx = emitter;
  inAirVfxRotation = emitter;
  if (emitter != nullptr) emitter->SetShapeRotation(Vec3(0.0f));
}

}  // namespace ff

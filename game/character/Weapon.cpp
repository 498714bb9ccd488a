// The wing item: binding its parts, the arc flight onto a stick place, and the release.
#include "game/character/Weapon.h"

#include <algorithm>

#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefabPool.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace ff {

namespace {

// Does not clamp t, so callers must keep it between 0 and 1 for the result to stay between a and
// b. StepFlight's eased weight does.
Vec3 LerpVec(const Vec3& a, const Vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

// A wing may lack any of these parts: the methods below test each one before using it.
void Weapon::Init() {
  SceneObject& self = gameObject();
  animator = self.GetComponentInChildren<Animator>(true);
  collider = self.GetComponent<Collider>();
  rigidbody = self.GetComponent<Rigidbody>();
  renderer = self.GetComponentInChildren<MeshRenderer>(true);
}

void Weapon::OnStart() { Init(); }

Color Weapon::MaterialColor() const {
  return renderer ? renderer->GetColor() : Color::White();
}

void Weapon::SetMaterialColor(const Color& c) {
  if (renderer) renderer->SetColor(c);
}

// Only records the two ends of the flight and sets its state; StepFlight does the moving, one
// physics step at a time. Position, rotation and scale are all local to the target.
void Weapon::FlyTo(SceneObject& target, Vec3 targetPosition, float horizontalArc, float verticalArc,
                   bool animateColor, Vec3 targetLocalScale, Vec3 targetLocalRotation, float flightDuration) {
  Transform& t = transform();
  t.SetParent(&target.transform(), true);
  // An instant placement takes its pose here, without waiting for a physics step. The scale still
  // arrives with the next step, where a zero duration counts as a finished flight.
  if (flightDuration == 0.0f) {
    t.SetLocalEulerAngles(targetLocalRotation);
    t.SetLocalPosition(targetPosition);
  }
  // Must follow the reparenting, so that the start values are in the same local space as the
  // targets they blend towards.
  defaultRotation = t.localEulerAngles();
  defaultScale = t.localScale();
  defaultColor = MaterialColor();
  targetScale = targetLocalScale;
  targetPos = targetPosition;
  targetRotation = targetLocalRotation;
  horizontalArcHeight = horizontalArc;
  verticalArcHeight = verticalArc;
  duration = flightDuration;
  shouldAnimateColor = animateColor;
  // The wing's own idle motion would fight the flight's pose.
  if (animator) animator->SetEnabled(false);
  timeCounter = 0.0f;
  DisableWeapon();
  state = WeaponState::FLYING;
}

// Keeps physics from moving or hitting the wing while StepFlight writes its transform directly.
void Weapon::DisableWeapon() {
  if (!rigidbody) return;
  rigidbody->SetIsKinematic(true);
  rigidbody->SetDetectCollisions(false);
}

void Weapon::PhysicsStep() {
  switch (state) {
    case WeaponState::DROPPED:
      // VelocityChange ignores mass and step length: the downward speed grows by the full gravity
      // value each step.
      if (rigidbody) rigidbody->AddForce(Vec3(0.0f, -gravity, 0.0f), ForceMode::VelocityChange);
      break;
    case WeaponState::FLYING:
      StepFlight();
      break;
    case WeaponState::LANDED:
      break;
  }
}

void Weapon::StepFlight() {
  Transform& t = transform();
  // From where the wing is now, not where it started: it chases its place with a growing weight.
  const Vec3 p = t.localPosition();
  // The guard avoids dividing by zero. The clamp is needed because the last step can overshoot:
  // with a duration of 0.05 and steps of 0.02, the counter reaches 0.06.
  const float linear = duration == 0.0f ? 1.0f : timeCounter / duration;
  const float c = std::clamp(linear, 0.0f, 1.0f);
  // Eases in and out: c = 0.25 gives 0.0625 * 2.5 = 0.156, and c = 0.5 gives 0.5.
  const float s = c * c * (3.0f - 2.0f * c);
  const Color colour = Color::Lerp(Color::White(), defaultColor, s);
  // A parabola that is 0 at s = 0 and s = 1 and peaks at 1 for s = 0.5, so the sideways offset is
  // gone on landing.
  const float arc = 1.0f - 4.0f * (s - 0.5f) * (s - 0.5f);
  const Vec3 q = LerpVec(p, targetPos, s);
  const Vec3 scale = LerpVec(defaultScale, targetScale, s);
  // Blends each angle as a plain number, not the short way round: 350 to 10 passes through 180.
  const Vec3 angles = LerpVec(defaultRotation, targetRotation, s);
  if (shouldAnimateColor) SetMaterialColor(colour);
  t.SetLocalPosition(Vec3(q.x - arc * verticalArcHeight, q.y, q.z + arc * horizontalArcHeight));
  t.SetLocalScale(scale);
  t.SetLocalEulerAngles(angles);
  // Tested after the pose is written, so the wing lands only once a step has applied the full
  // weight.
  if (timeCounter < duration) {
    timeCounter += engine().time().FixedDelta();
  } else {
    state = WeaponState::LANDED;
  }
}

// A second call does nothing, so a wing is handed back or destroyed once per drop.
void Weapon::Release(PrefabPool* pool) {
  if (state == WeaponState::DROPPED) return;
  const Color c = MaterialColor();
  if (renderer) {
    // Both run at once on the same colour: a white flash that eases back into the wing's own colour.
    MeshRenderer* r = renderer.Get();
    // The tweens can outlast the renderer, so both callbacks hold a Ref and test it on every call.
    Ref<MeshRenderer> ref = renderer;
    auto get = [ref]() { return ref ? ref->GetColor() : Color::White(); };
    auto set = [ref](const Color& v) {
      if (ref) ref->SetColor(v);
    };
    Tweens::To<Color>(r, get, set, Color::White(), 0.01f);
    Tweens::To<Color>(r, get, set, c, 0.65f);
  }
  state = WeaponState::DROPPED;
  releasedAt = engine().time().Now();
  transform().SetParent(nullptr, true);
  if (rigidbody) {
    // Gravity in PhysicsStep works through AddForce, which has no effect on a kinematic body.
    rigidbody->SetIsKinematic(false);
    rigidbody->SetDetectCollisions(false);
  }
  if (pool != nullptr) {
    pool->HandBack(gameObject(), ReleaseLifetime);
  } else {
    scene().Destroy(gameObject(), ReleaseLifetime);
  }
}

void Weapon::OnCollisionEnter(const Collision& collision) {
  // Once the player has bumped a lying wing, it must not keep pushing it along.
  if (!collision.gameObject().CompareTag("Player") || !collider) return;
  // Ignores just this pair of colliders; the wing still collides with others.
  engine().Service<PhysicsWorld>().IgnoreCollision(collision.collider(), *collider);
}

}  // namespace ff

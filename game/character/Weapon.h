// One wing item: lies on the course, flies along an arc onto a runner's stick when collected, and
// drops away through everything when its runner sheds it.
#pragma once

#include "game/character/WeaponState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ff {

class Animator;
class Collider;
class MeshRenderer;
class PrefabPool;
class Rigidbody;
class SceneObject;

class Weapon : public Cloneable<Weapon> {
 public:
  Weapon() = default;
  Weapon(const Weapon& o) : Cloneable(o), gravity(o.gravity) {}

  // Binds the animator, collider, body and renderer of the wing's object and descendants. Also called
  // by whoever creates a wing and needs it working before its first activation.
  void Init();
  // Starts a flight onto a place under `target`; positions, scales and angles are local to `target`.
  void FlyTo(SceneObject& target, Vec3 targetPos, float horizontalArcHeight, float verticalArcHeight,
             bool shouldAnimateColor, Vec3 targetScale, Vec3 targetRotation, float duration);
  void DisableWeapon();
  // Drops the wing away from its stick; it goes after ReleaseLifetime, back to `pool` if given.
  void Release(PrefabPool* pool = nullptr);
  WeaponState GetState() const { return state; }

  // The colour that the flight and the release flash animate (the renderer's own material).
  Color MaterialColor() const;
  void SetMaterialColor(const Color& c);

  float gravity = 2.5f;
  Ref<Animator> animator;
  Ref<MeshRenderer> renderer;
  Ref<Collider> collider;
  Ref<Rigidbody> rigidbody;
  Vec3 targetRotation{0.0f};
  Vec3 defaultScale{1.0f};
  Vec3 defaultRotation{0.0f};
  Color defaultColor = Color::White();
  Vec3 targetScale{1.0f};
  Vec3 targetPos{0.0f};
  bool shouldAnimateColor = false;
  float horizontalArcHeight = 0.0f;
  float verticalArcHeight = 0.0f;
  float duration = 0.0f;
  float timeCounter = 0.0f;
  WeaponState state = WeaponState::LANDED;
  // When its runner shed it (game time), for the flutter it is drawn with; negative before.
  double releasedAt = -1.0;

  static constexpr float ReleaseLifetime = 3.0f;

 protected:
  void OnStart() override;
  void PhysicsStep() override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void StepFlight();
};

}  // namespace ff

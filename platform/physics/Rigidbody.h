// A body that the physics world moves: dynamic (integrated, pushed out of solids) or kinematic (moved
// only by its set velocity and by the game's transform changes). Its colliders are the enabled ones on
// its object and on descendants that have no nearer body.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace ff {

class PhysicsWorld;

class Rigidbody : public Cloneable<Rigidbody, Component> {
 public:
  Rigidbody() = default;
  Rigidbody(const Rigidbody& o);

  const Vec3& velocity() const { return velocity_; }
  void SetVelocity(const Vec3& v);
  const Vec3& angularVelocity() const { return angularVelocity_; }  // radians per second, world axes
  void SetAngularVelocity(const Vec3& w);

  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool k) { isKinematic_ = k; }
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool g) { useGravity_ = g; }
  float mass() const { return mass_; }
  void SetMass(float m);
  float drag() const { return drag_; }
  void SetDrag(float d) { drag_ = d < 0.0f ? 0.0f : d; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d) { angularDrag_ = d < 0.0f ? 0.0f : d; }
  RigidbodyConstraints constraints() const { return constraints_; }
  void SetConstraints(RigidbodyConstraints c);
  // Off: the body's colliders take part in no contact (collision or trigger); ray casts still see them.
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool d) { detectCollisions_ = d; }

  // Applied in the next physics step (VelocityChange and Impulse change the velocity at once).
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  Vec3 position() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void ApplyConstraintsToVelocity();

  Vec3 velocity_{0.0f};
  Vec3 angularVelocity_{0.0f};
  Vec3 pendingAcceleration_{0.0f};  // Force / Acceleration, integrated over the next step
  Vec3 pendingAngularAcceleration_{0.0f};
  bool isKinematic_ = false;
  bool useGravity_ = true;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
  bool detectCollisions_ = true;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;
};

}  // namespace ff

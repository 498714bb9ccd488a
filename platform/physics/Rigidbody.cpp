// Body settings, forces and registration with the world.
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace ff {

// Pending accelerations, `world_` and `slot_` are not copied and take their defaults, so a clone
// starts with no queued force and unregistered, even when its source is in a world.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Cloneable(o), velocity_(o.velocity_), angularVelocity_(o.angularVelocity_), isKinematic_(o.isKinematic_),
      useGravity_(o.useGravity_), mass_(o.mass_), drag_(o.drag_), angularDrag_(o.angularDrag_),
      constraints_(o.constraints_), detectCollisions_(o.detectCollisions_) {}

void Rigidbody::SetVelocity(const Vec3& v) {
  velocity_ = v;
  ApplyConstraintsToVelocity();
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
  angularVelocity_ = w;
  ApplyConstraintsToVelocity();
}

// The floor keeps the divisions by `mass_` in AddForce and AddTorque finite: a mass of 0 or -5
// becomes 1e-7.
void Rigidbody::SetMass(float m) { mass_ = std::max(m, 1e-7f); }

void Rigidbody::SetConstraints(RigidbodyConstraints c) {
  constraints_ = c;
  // Clears a newly frozen axis at once; lifting the freeze later does not bring the old speed
  // back.
  ApplyConstraintsToVelocity();
}

// Every setter here that writes a velocity or the constraints ends with this call, so a frozen
// axis stays at zero: with FreezePositionY, (1, 2, 3) becomes (1, 0, 3). Pending accelerations are
// left as they are.
void Rigidbody::ApplyConstraintsToVelocity() {
  using C = RigidbodyConstraints;
  if (HasFlag(constraints_, C::FreezePositionX)) velocity_.x = 0.0f;
  if (HasFlag(constraints_, C::FreezePositionY)) velocity_.y = 0.0f;
  if (HasFlag(constraints_, C::FreezePositionZ)) velocity_.z = 0.0f;
  if (HasFlag(constraints_, C::FreezeRotationX)) angularVelocity_.x = 0.0f;
  if (HasFlag(constraints_, C::FreezeRotationY)) angularVelocity_.y = 0.0f;
  if (HasFlag(constraints_, C::FreezeRotationZ)) angularVelocity_.z = 0.0f;
}

void Rigidbody::AddForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    // With mass 2, a Force of 10 queues an acceleration of 5, while an Impulse of 10 adds 5 to the
    // velocity now.
    case ForceMode::Force: pendingAcceleration_ += force / mass_; break;
    case ForceMode::Acceleration: pendingAcceleration_ += force; break;
    case ForceMode::Impulse: velocity_ += force / mass_; break;
    case ForceMode::VelocityChange: velocity_ += force; break;
  }
  ApplyConstraintsToVelocity();
}

// Torques act as if the body were a unit-inertia sphere: the game only uses velocity changes.
void Rigidbody::AddTorque(const Vec3& torque, ForceMode mode) {
  switch (mode) {
    // Mass stands in for the moment of inertia, so the colliders' shape and size have no effect on
    // the spin.
    case ForceMode::Force: pendingAngularAcceleration_ += torque / mass_; break;
    case ForceMode::Acceleration: pendingAngularAcceleration_ += torque; break;
    case ForceMode::Impulse: angularVelocity_ += torque / mass_; break;
    case ForceMode::VelocityChange: angularVelocity_ += torque; break;
  }
  ApplyConstraintsToVelocity();
}

Vec3 Rigidbody::position() const { return transform().position(); }

void Rigidbody::OnEnable() { engine().Service<PhysicsWorld>().Register(*this); }

void Rigidbody::OnDisable() {
  // `world_` is null until the body has been registered, so there may be nothing to leave.
  if (world_ != nullptr) world_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (world_ != nullptr) world_->Unregister(*this);
}

}  // namespace ff

// What OnCollisionEnter / OnCollisionExit receive: the other side of the contact, seen from the
// receiver. The references are only valid during the callback.
#pragma once

#include <span>

#include "platform/math/Vector.h"
#include "platform/physics/ContactPoint.h"

namespace ff {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

class Collision {
 public:
  // The world reports one point per contact; it is held inline, so a reported collision costs no heap.
  Collision(Collider& self, Collider& other, Rigidbody* otherBody, const ContactPoint& contact,
            const Vec3& relativeVelocity)
      : self_(&self), other_(&other), otherBody_(otherBody), contact_(contact), relativeVelocity_(relativeVelocity) {}

  Collider& collider() const { return *other_; }  // the other collider
  Collider& thisCollider() const { return *self_; }
  SceneObject& gameObject() const;                // the other collider's object
  Transform& transform() const;
  Rigidbody* rigidbody() const { return otherBody_; }  // the other side's body, null when static
  std::span<const ContactPoint> contacts() const { return {&contact_, 1}; }
  int contactCount() const { return 1; }
  // The other side's velocity minus the receiver's, at the time of the contact.
  const Vec3& relativeVelocity() const { return relativeVelocity_; }

 private:
  Collider* self_;
  Collider* other_;
  Rigidbody* otherBody_;
  ContactPoint contact_;
  Vec3 relativeVelocity_;
};

}  // namespace ff

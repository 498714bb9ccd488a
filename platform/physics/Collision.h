// What OnCollisionEnter / OnCollisionExit receive: the other side of the contact, seen from the
// receiver. The references are only valid during the callback.
#pragma once

#include <utility>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/ContactPoint.h"

namespace ff {

class Collider;
class Rigidbody;
class SceneObject;
class Transform;

class Collision {
 public:
  Collision(Collider& self, Collider& other, Rigidbody* otherBody, std::vector<ContactPoint> contacts,
            const Vec3& relativeVelocity)
      : self_(&self), other_(&other), otherBody_(otherBody), contacts_(std::move(contacts)),
        relativeVelocity_(relativeVelocity) {}

  Collider& collider() const { return *other_; }  // the other collider
  Collider& thisCollider() const { return *self_; }
  SceneObject& gameObject() const;                // the other collider's object
  Transform& transform() const;
  Rigidbody* rigidbody() const { return otherBody_; }  // the other side's body, null when static
  const std::vector<ContactPoint>& contacts() const { return contacts_; }
  int contactCount() const { return static_cast<int>(contacts_.size()); }
  // The other side's velocity minus the receiver's, at the time of the contact.
  const Vec3& relativeVelocity() const { return relativeVelocity_; }

 private:
  Collider* self_;
  Collider* other_;
  Rigidbody* otherBody_;
  std::vector<ContactPoint> contacts_;
  Vec3 relativeVelocity_;
};

}  // namespace ff

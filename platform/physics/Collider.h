// Base of the shapes that take part in contacts and ray casts. A collider without a Rigidbody on its
// object or any ancestor is static; otherwise it moves with, and is reported to, that body.
#pragma once

#include "platform/core/Component.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/WorldShape.h"

namespace ff {

class Rigidbody;
class PhysicsWorld;

class Collider : public Component {
 public:
  // Local-space offset of the shape from its object's origin (scaled and rotated with the object).
  const Vec3& center() const { return center_; }
  void SetCenter(const Vec3& c);

  bool isTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);

  // The nearest Rigidbody on this object or up its hierarchy; null for a static collider.
  Rigidbody* attachedRigidbody() const;

  // The shape in world space for the object's current pose (rotation and lossy scale applied).
  virtual WorldShape ComputeWorldShape() const = 0;
  // World-space bounds of the shape at the object's current pose.
  Bounds bounds() const { return ComputeWorldShape().bounds; }

 protected:
  Collider() = default;
  Collider(const Collider& o) : Component(o), center_(o.center_), isTrigger_(o.isTrigger_) {}

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  // Shape settings changed: the world refreshes its cached pose and bounds.
  void MarkDirty();

 private:
  friend class PhysicsWorld;
  Vec3 center_{0.0f};
  bool isTrigger_ = false;
  PhysicsWorld* world_ = nullptr;
  int slot_ = -1;  // index in the world's collider table while registered
};

}  // namespace ff

// A sphere: `radius` is scaled by the largest axis of the object's lossy scale.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace ff {

class SphereCollider : public Cloneable<SphereCollider, Collider> {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, const Vec3& center = Vec3(0.0f)) : radius_(radius) { SetCenter(center); }
  SphereCollider(const SphereCollider&) = default;

  float radius() const { return radius_; }
  void SetRadius(float r) {
    radius_ = r;
    MarkDirty();
  }
  WorldShape ComputeWorldShape() const override;

 private:
  float radius_ = 0.5f;
};

}  // namespace ff

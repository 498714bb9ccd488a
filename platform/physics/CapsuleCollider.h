// A capsule along one local axis (`direction` 0 = x, 1 = y, 2 = z). `height` is the full length
// including both caps; a height below twice the radius gives a sphere.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace ff {

class CapsuleCollider : public Cloneable<CapsuleCollider, Collider> {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, int direction = 1, const Vec3& center = Vec3(0.0f))
      : radius_(radius), height_(height), direction_(direction) {
    SetCenter(center);
  }
  CapsuleCollider(const CapsuleCollider&) = default;

  float radius() const { return radius_; }
  float height() const { return height_; }
  int direction() const { return direction_; }
  void SetRadius(float r) {
    radius_ = r;
    MarkDirty();
  }
  void SetHeight(float h) {
    height_ = h;
    MarkDirty();
  }
  void SetDirection(int axis);
  WorldShape ComputeWorldShape() const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace ff

// An oriented box: `size` is the full extent along each local axis, before the object's scale.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"

namespace ff {

class BoxCollider : public Cloneable<BoxCollider, Collider> {
 public:
  BoxCollider() = default;
  explicit BoxCollider(const Vec3& size, const Vec3& center = Vec3(0.0f)) : size_(size) { SetCenter(center); }
  BoxCollider(const BoxCollider&) = default;

  // Local-space full extents, like the object's transform (multiplied by its lossy scale in the world).
  const Vec3& size() const { return size_; }
  void SetSize(const Vec3& s) {
    size_ = s;
    MarkDirty();
  }
  WorldShape ComputeWorldShape() const override;

 private:
  Vec3 size_{1.0f};
};

}  // namespace ff

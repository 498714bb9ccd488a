// World-space shape construction and the collider kinds' conversions from their local settings.
#include "platform/physics/WorldShape.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"

namespace ff {

WorldShape WorldShape::Box(const Vec3& center, const glm::mat3& axes, const Vec3& half) {
  WorldShape s;
  s.kind = Kind::Box;
  s.center = center;
  s.axes = axes;
  s.halfExtents = half;
  Vec3 ext(0.0f);
  for (int i = 0; i < 3; ++i) {
    // Column j holds box axis j, so extent i sums how far each half axis reaches along world axis
    // i. A unit-half box turned 45 degrees about y reaches 0.707 + 0.707 = 1.414 in x.
    for (int j = 0; j < 3; ++j) ext[i] += std::fabs(axes[j][i]) * half[j];
  }
  s.bounds = Bounds{center - ext, center + ext};
  // The floor keeps the value above zero for a box with a flat side.
  s.innerRadius = std::max(1e-4f, std::min({half.x, half.y, half.z}));
  return s;
}

WorldShape WorldShape::Capsule(const Vec3& p0, const Vec3& p1, float radius) {
  WorldShape s;
  s.kind = Kind::Capsule;
  s.p0 = p0;
  s.p1 = p1;
  s.center = (p0 + p1) * 0.5f;
  s.radius = radius;
  s.bounds = Bounds{glm::min(p0, p1) - Vec3(radius), glm::max(p0, p1) + Vec3(radius)};
  s.innerRadius = std::max(1e-4f, radius);
  return s;
}

// Orientation, sizes and innerRadius don't depend on position, so they stay as they are.
void WorldShape::Translate(const Vec3& d) {
  center += d;
  p0 += d;
  p1 += d;
  bounds.min += d;
  bounds.max += d;
}

namespace {
struct Pose {
  Vec3 position;
  Quat rotation;
  Vec3 scale;
};
Pose PoseOf(const Collider& c) {
  const Transform& t = c.transform();
  // Only the scale's magnitude is kept, so a mirrored object gets positive sizes and an unflipped
  // centre offset.
  return Pose{t.position(), t.rotation(), glm::abs(t.lossyScale())};
}
}  // namespace

WorldShape BoxCollider::ComputeWorldShape() const {
  const Pose p = PoseOf(*this);
  return WorldShape::Box(p.position + p.rotation * (center() * p.scale), glm::mat3_cast(p.rotation),
                         glm::abs(size_ * p.scale) * 0.5f);
}

WorldShape SphereCollider::ComputeWorldShape() const {
  const Pose p = PoseOf(*this);
  const Vec3 c = p.position + p.rotation * (center() * p.scale);
  // Equal end points make the sphere; scale (1, 3, 2) with radius 0.5 gives 1.5.
  return WorldShape::Capsule(c, c, std::fabs(radius_) * std::max({p.scale.x, p.scale.y, p.scale.z}));
}

void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  MarkDirty();
}

WorldShape CapsuleCollider::ComputeWorldShape() const {
  const Pose p = PoseOf(*this);
  const int d = std::clamp(direction_, 0, 2);
  const Vec3 c = p.position + p.rotation * (center() * p.scale);
  Vec3 local(0.0f);
  local[d] = 1.0f;
  const Vec3 axis = p.rotation * local;
  // The modulo picks the two axes across the capsule: d = 1 reads z and x.
  const float r = std::fabs(radius_) * std::max(p.scale[(d + 1) % 3], p.scale[(d + 2) % 3]);
  // Height includes both caps: height 2 and radius 0.5 at unit scale leave a half segment of 0.5.
  // If the caps use up the height, it clamps to 0 and the capsule becomes a sphere.
  const float half = std::max(0.0f, std::fabs(height_) * p.scale[d] * 0.5f - r);
  return WorldShape::Capsule(c - axis * half, c + axis * half, r);
}

}  // namespace ff

// Rays: the statics' columns, then the body shapes, sorted nearest first.
#include "platform/physics/RayQuery.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/Transform.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeTests.h"
#include "platform/physics/StaticGrid.h"

namespace ff {

int RayQuery::Cast(StaticGrid& statics, const Vec3& origin, const Vec3& dir, float maxDistance,
                   std::vector<RaycastHit>& out, bool skipNonColliding, bool hitTriggers, bool withBodies) {
  // The ray's reach as a slab test against a shape's bounds, a little wider than exact, so that only
  // shapes the ray plainly misses are skipped before the exact test.
  Vec3 invDir;
  for (int k = 0; k < 3; ++k) invDir[k] = std::fabs(dir[k]) < 1e-12f ? 0.0f : 1.0f / dir[k];
  const float reach = std::min(maxDistance, 1e30f);
  auto plainlyMissed = [&](const Bounds& b) {
    constexpr float Slack = 0.01f;
    float t0 = 0.0f, t1 = reach;
    for (int k = 0; k < 3; ++k) {
      const float lo = b.min[k] - Slack, hi = b.max[k] + Slack;
      if (invDir[k] == 0.0f) {
        if (origin[k] < lo || origin[k] > hi) return true;
        continue;
      }
      float a = (lo - origin[k]) * invDir[k], c = (hi - origin[k]) * invDir[k];
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
    }
    return t1 < t0 - Slack;
  };
  auto test = [&](int i) {
    const ColliderRecord& e = table_.collider(i);
    if (!hitTriggers && e.collider->isTrigger()) return;
    float d;
    Vec3 n;
    if (ShapeTests::Ray(e.shape, origin, dir, maxDistance, d, n)) out.push_back(RaycastHit{e.collider, origin + dir * d, n, d});
  };
  statics.QueryRay(origin, dir, maxDistance, scratch_);
  for (int i : scratch_) test(i);
  // Body shapes may have moved since the step (the game moves its objects in its callbacks).
  if (withBodies) {
    if (!bodiesValid_) {
      bodies_.clear();
      for (int bi : table_.live) {
        const BodyRecord& be = table_.body(bi);
        for (int ci : be.colliders) bodies_.push_back(BodyShape{table_.collider(ci).transform, be.body, 0, ci, Bounds{}, false});
      }
      bodiesValid_ = true;
    }
    // A short ray (a runner's look at the ground) also sees its segment's box, a margin wider than
    // rounding could reach: a shape whose bounds miss it cannot be hit within reach, and the box is
    // told apart by a few compares where the slab test takes divisions' worth of work per axis.
    constexpr float Margin = 0.05f;
    const bool boxed = reach < 1e6f;
    const Vec3 far = origin + dir * (boxed ? reach : 0.0f);
    const Vec3 segLo = glm::min(origin, far) - Vec3(Margin), segHi = glm::max(origin, far) + Vec3(Margin);
    auto outsideSegment = [&](const Bounds& b) {
      // Along the course first: that is where the shapes lie furthest apart.
      return boxed && (b.max.z < segLo.z || b.min.z > segHi.z || b.max.x < segLo.x || b.min.x > segHi.x ||
                       b.max.y < segLo.y || b.min.y > segHi.y);
    };
    for (BodyShape& r : bodies_) {
      // Skipped before its shape is looked at: that look is what the skip saves.
      if (skipNonColliding && !r.body->detectCollisions()) continue;
      if (!r.current || r.t->poseVersion() != r.version) {
        table_.RefreshShape(r.slot);
        r.version = r.t->poseVersion();
        r.bounds = table_.collider(r.slot).shape.bounds;
        r.current = true;
      }
      if (!outsideSegment(r.bounds) && !plainlyMissed(r.bounds)) test(r.slot);
    }
  }
  // Nearest first, ties in the order found. An insertion sort: the lists are short, and a stable
  // library sort would take a buffer from the heap on every ray.
  for (std::size_t i = 1; i < out.size(); ++i) {
    for (std::size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j) std::swap(out[j], out[j - 1]);
  }
  return static_cast<int>(out.size());
}

}  // namespace ff

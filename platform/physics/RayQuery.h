// Ray casts against the statics (through their grid) and the body colliders (through compact records:
// a shape whose transform has not been edited since it was taken is current, so a pickup lying
// still costs one compare and a slab test per ray).
#pragma once

#include <cstdint>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/Bounds.h"
#include "platform/physics/RaycastHit.h"

namespace ff {

class BodyTable;
class Rigidbody;
class StaticGrid;
class Transform;

class RayQuery {
 public:
  explicit RayQuery(BodyTable& table) : table_(table) {}

  void Reserve(std::size_t colliders) { scratch_.reserve(colliders); }
  // Body colliders came, went, changed hands or changed settings: the records are made afresh.
  void Invalidate() { bodiesValid_ = false; }

  // Every hit along the ray (`dir` unit length) within `maxDistance`, nearest first, into `out`
  // (cleared first). `skipNonColliding` leaves out the colliders of bodies that detect no collisions;
  // without `withBodies` only the statics are looked at.
  int Cast(StaticGrid& statics, const Vec3& origin, const Vec3& dir, float maxDistance, std::vector<RaycastHit>& out,
           bool skipNonColliding, bool hitTriggers, bool withBodies = true);

 private:
  // A body collider as the ray casts last saw it: its bounds hold while the transform's pose version
  // is the same.
  // The body is kept beside it (records are made afresh when colliders change hands), so the
  // rays' per-shape test reads this record, the body's flag and the transform's version only.
  struct BodyShape {
    const Transform* t = nullptr;
    const Rigidbody* body = nullptr;
    std::uint32_t version = 0;
    int slot = -1;
    Bounds bounds;
    bool current = false;
  };
  BodyTable& table_;
  std::vector<BodyShape> bodies_;  // in body order, then in each body's collider order
  bool bodiesValid_ = false;
  std::vector<int> scratch_;
};

}  // namespace ff

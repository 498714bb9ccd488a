// The physics world's slot tables: every registered collider and body, by slot. Components keep their
// slot; the parts of the step (the statics' cache, the broad phase, the contact solver, rest, rays)
// all read and write the records here. A collider's world shape is cached in its record: RefreshShape
// takes it afresh only when its transform's pose has changed.
#pragma once

#include <vector>

#include "platform/core/SlotPool.h"
#include "platform/physics/BodyRecord.h"
#include "platform/physics/ColliderRecord.h"

namespace ff {

class BodyTable {
 public:
  SlotPool<ColliderRecord, FirstSlot::Used> colliders;
  SlotPool<BodyRecord, FirstSlot::Used> bodies;
  // The slots that hold a body, in slot order: the step's passes over the bodies walk these, and
  // the table's given-up slots (pooled objects put away, bodies removed) cost them nothing.
  std::vector<int> live;

  int colliderSlots() const { return static_cast<int>(colliders.size()); }
  int bodySlots() const { return static_cast<int>(bodies.size()); }
  ColliderRecord& collider(int slot) { return colliders[static_cast<std::size_t>(slot)]; }
  const ColliderRecord& collider(int slot) const { return colliders[static_cast<std::size_t>(slot)]; }
  BodyRecord& body(int slot) { return bodies[static_cast<std::size_t>(slot)]; }
  const BodyRecord& body(int slot) const { return bodies[static_cast<std::size_t>(slot)]; }

  // A body collider's shape, taken afresh when its world pose changed since it was last taken.
  void RefreshShape(int colliderSlot);
  void RefreshBodyShapes(int bodySlot) {
    for (int ci : body(bodySlot).colliders) RefreshShape(ci);
  }
};

}  // namespace ff

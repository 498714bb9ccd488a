// Bodies at rest: found before the step's moves, recorded after them.
#include "platform/physics/RestTracker.h"

#include "platform/core/Transform.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/Rigidbody.h"

namespace ff {

void RestTracker::Drop(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  if (!e.inRestGrid) return;
  grid_.Remove(colliderSlot);
  e.inRestGrid = false;
}

void RestTracker::Find(long long step, const std::vector<int>& changedStatics, float contactOffset) {
  const int bodies = table_.bodySlots();
  resting_.assign(static_cast<std::size_t>(bodies), 0);
  bool any = false;
  for (int bi : table_.live) {
    const BodyRecord& be = table_.body(bi);
    const Rigidbody* b = be.body;
    if (!be.restReady || !b->isKinematic() || !b->detectCollisions() || be.colliders.empty()) continue;
    if (b->velocity() != Vec3(0.0f) || b->angularVelocity() != Vec3(0.0f)) continue;
    bool rest = true;
    for (int ci : be.colliders) {
      const ColliderRecord& e = table_.collider(ci);
      if (!e.tested || e.transform->poseVersion() != e.testedVersion) {
        rest = false;
        break;
      }
    }
    resting_[bi] = rest ? 1 : 0;
    any |= rest;
  }
  if (!any) return;
  for (int si : changedStatics) {
    const ColliderRecord& st = table_.collider(si);
    if (st.collider == nullptr || st.body >= 0 || st.staticChangedAt != step) continue;
    const Bounds grown{st.shape.bounds.min - Vec3(contactOffset), st.shape.bounds.max + Vec3(contactOffset)};
    for (int bi : table_.live) {
      if (resting_[bi] == 0) continue;
      for (int ci : table_.body(bi).colliders) {
        if (grown.Overlaps(table_.collider(ci).shape.bounds)) {
          resting_[bi] = 0;
          break;
        }
      }
    }
  }
}

// The colliders of resting bodies sit in a grid of their own for the step, like statics: a body that
// moves finds the few near it, and the many lying still cost nothing per sub-step.
void RestTracker::UpdateGrid() {
  // A given-up slot holds no colliders (its body took them along), so only bodies are visited, and
  // only those whose colliders are not all where they belong already.
  if (placed_.size() < static_cast<std::size_t>(table_.bodySlots())) placed_.resize(static_cast<std::size_t>(table_.bodySlots()), 0);
  for (int bi : table_.live) {
    const Rigidbody* b = table_.body(bi).body;
    const bool rest = b->detectCollisions() && resting(bi);
    if ((placed_[bi] != 0) == rest) continue;
    placed_[bi] = rest ? 1 : 0;
    for (int ci : table_.body(bi).colliders) {
      ColliderRecord& e = table_.collider(ci);
      if (rest == e.inRestGrid) continue;
      if (rest) {
        grid_.Insert(ci, e.shape.bounds);
      } else {
        grid_.Remove(ci);
      }
      e.inRestGrid = rest;
    }
  }
}

// What the next step compares against: the pose versions of the kinematic bodies' colliders as they
// were tested now, read with the pose current so that any later edit shows.
void RestTracker::Record() {
  for (int bi : table_.live) {
    BodyRecord& be = table_.body(bi);
    const Rigidbody* b = be.body;
    be.restReady = b->isKinematic() && b->detectCollisions() && b->velocity() == Vec3(0.0f) &&
                   b->angularVelocity() == Vec3(0.0f);
    if (!be.restReady || resting(bi)) continue;
    for (int ci : be.colliders) {
      ColliderRecord& e = table_.collider(ci);
      (void)e.transform->position();
      e.testedVersion = e.transform->poseVersion();
      e.tested = true;
    }
  }
}

}  // namespace ff

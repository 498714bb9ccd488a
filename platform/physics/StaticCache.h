// The static colliders' shapes and the poses they were taken at. A static's shape is taken once and
// kept in the static grid; only the suspects (statics that are new, marked, changed hands, or whose
// transform told the world it or an ancestor was edited) are compared with their pose at a refresh,
// so a course that lies still costs nothing per step however many statics it has. Statics under one
// parent share that parent's world pose, compared once per refresh for all of them.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/SlotPool.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/StaticGrid.h"

namespace ff {

class BodyTable;
class PoseListener;
class Transform;
struct ColliderRecord;

class StaticCache {
 public:
  // `listener` is told, through each watched static's transform, when that static or an ancestor moves.
  StaticCache(BodyTable& table, PoseListener& listener) : table_(table), listener_(listener) {}

  StaticGrid& grid() { return grid_; }
  const StaticGrid& grid() const { return grid_; }
  // Room for one entry per collider slot in every list (made as the collider table grows).
  void Reserve(std::size_t colliders);

  // A refresh is due before the next ray or step (something was added, marked or changed hands).
  bool pending() const { return pending_; }
  void MarkPending() { pending_ = true; }

  // To be looked at in the next refresh.
  void Suspect(int colliderSlot);
  // The statics on `t` are suspects (their transform, or an ancestor of it, was edited).
  void SuspectStaticsOn(const Transform& t);
  void Watch(int colliderSlot);
  void Unwatch(int colliderSlot);
  // Forgets what the cache knows of the collider's pose and place: it left, or changed hands.
  void Drop(int colliderSlot);
  void Leave(int colliderSlot);  // Drop, and no longer a suspect either (it is unregistered)

  // Compares the suspects with their poses and takes the shapes of those that changed, in slot order.
  // `step` is the number of the step the change belongs to. Returns true when a static's parent
  // changed after it was placed, so which body each collider belongs to must be looked up again.
  bool Refresh(long long step);
  // The statics whose shapes were taken since the last step, and the step each belongs to.
  const std::vector<int>& changedSinceStep() const { return changedSinceStep_; }
  void ClearChangedSinceStep() { changedSinceStep_.clear(); }

 private:
  // The world pose of a parent shared by static colliders: checked once per refresh for all of them.
  struct SharedParent {
    const Transform* transform = nullptr;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 scale{1.0f};
    int refs = 0;
    bool changed = false;
    long long checkedAt = -1;  // the refresh that last compared it (and so `changed`)
  };
  using IndexEntry = std::pair<const Transform*, int>;

  void Capture(ColliderRecord& e);
  void ReleaseSharedParent(ColliderRecord& e);
  bool SharedParentMoved(int sharedParent);

  BodyTable& table_;
  PoseListener& listener_;
  StaticGrid grid_;
  bool pending_ = true;
  SlotPool<SharedParent, FirstSlot::Used> parents_;
  // Shared parents by address, sorted for lookup only (never walked in order). A flat list with room
  // made as colliders are added: a static that meets a new parent mid-play takes nothing from the heap.
  std::vector<IndexEntry> parentIndex_;
  // Statics that may have changed since the last refresh. A refresh looks at these only.
  std::vector<int> suspects_;
  // The transforms of statics by address, with each one's collider slot: for finding who a change
  // is about (sorted for lookup only, never walked in order; room made as colliders are added).
  std::vector<IndexEntry> watchIndex_;
  std::vector<int> changed_;
  std::vector<int> changedSinceStep_;  // statics whose shape was taken since the last step
  long long refreshes_ = 0;
};

}  // namespace ff

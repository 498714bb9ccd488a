// Which statics changed, and their shapes taken afresh.
#include "platform/physics/StaticCache.h"

#include <algorithm>
#include <functional>

#include "platform/core/PoseListener.h"
#include "platform/core/Transform.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/Collider.h"

namespace ff {

namespace {
bool ByTransform(const std::pair<const Transform*, int>& a, const std::pair<const Transform*, int>& b) {
  if (a.first != b.first) return std::less<const Transform*>()(a.first, b.first);
  return a.second < b.second;
}
bool TransformBelow(const std::pair<const Transform*, int>& x, const Transform* key) {
  return std::less<const Transform*>()(x.first, key);
}
}  // namespace

void StaticCache::Reserve(std::size_t colliders) {
  // A grid query names each collider at most once; every collider could have a parent of its own.
  changed_.reserve(colliders);
  suspects_.reserve(colliders);
  watchIndex_.reserve(colliders);
  parents_.Reserve(colliders);
  parentIndex_.reserve(colliders);
}

void StaticCache::Suspect(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  if (e.suspect) return;
  e.suspect = true;
  suspects_.push_back(colliderSlot);
}

void StaticCache::Watch(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  if (e.watched) return;
  const std::pair<const Transform*, int> item{e.transform, colliderSlot};
  watchIndex_.insert(std::lower_bound(watchIndex_.begin(), watchIndex_.end(), item, ByTransform), item);
  // Several colliders on one object share its transform and its one listener.
  e.collider->transform().SetPoseListener(&listener_);
  e.watched = true;
}

void StaticCache::Unwatch(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  if (!e.watched) return;
  const std::pair<const Transform*, int> item{e.transform, colliderSlot};
  auto at = std::lower_bound(watchIndex_.begin(), watchIndex_.end(), item, ByTransform);
  if (at != watchIndex_.end() && *at == item) at = watchIndex_.erase(at);
  const bool shared = (at != watchIndex_.end() && at->first == e.transform) ||
                      (at != watchIndex_.begin() && std::prev(at)->first == e.transform);
  if (!shared) e.collider->transform().SetPoseListener(nullptr);
  e.watched = false;
}

void StaticCache::SuspectStaticsOn(const Transform& t) {
  const std::pair<const Transform*, int> first{&t, -1};
  auto at = std::lower_bound(watchIndex_.begin(), watchIndex_.end(), first, ByTransform);
  for (; at != watchIndex_.end() && at->first == &t; ++at) Suspect(at->second);
}

void StaticCache::Drop(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  Unwatch(colliderSlot);
  Suspect(colliderSlot);
  if (e.inGrid) {
    grid_.Remove(colliderSlot);
    e.inGrid = false;
  }
  ReleaseSharedParent(e);
  e.parent = nullptr;
}

void StaticCache::Leave(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  if (e.inGrid) grid_.Remove(colliderSlot);
  ReleaseSharedParent(e);
  Unwatch(colliderSlot);
  if (e.suspect) suspects_.erase(std::find(suspects_.begin(), suspects_.end(), colliderSlot));
}

void StaticCache::ReleaseSharedParent(ColliderRecord& e) {
  if (e.sharedParent < 0) return;
  SharedParent& a = parents_[static_cast<std::size_t>(e.sharedParent)];
  if (--a.refs == 0) {
    auto at = std::lower_bound(parentIndex_.begin(), parentIndex_.end(), a.transform, TransformBelow);
    if (at != parentIndex_.end() && at->first == a.transform) parentIndex_.erase(at);
    a = SharedParent{};
    parents_.Recycle(static_cast<std::uint32_t>(e.sharedParent));
  }
  e.sharedParent = -1;
}

void StaticCache::Capture(ColliderRecord& e) {
  const Transform& t = *e.transform;
  e.localPosition = t.localPosition();
  e.localRotation = t.localRotation();
  e.localScale = t.localScale();
  if (e.sharedParent >= 0 && e.parent == t.parent()) return;
  ReleaseSharedParent(e);
  e.parent = t.parent();
  if (e.parent == nullptr) return;
  auto it = std::lower_bound(parentIndex_.begin(), parentIndex_.end(), e.parent, TransformBelow);
  if (it == parentIndex_.end() || it->first != e.parent) {
    const std::uint32_t slot = parents_.Acquire();
    parents_[slot] = SharedParent{e.parent, e.parent->position(), e.parent->rotation(), e.parent->lossyScale(), 0, false};
    it = parentIndex_.insert(it, {e.parent, static_cast<int>(slot)});
  }
  e.sharedParent = it->second;
  ++parents_[static_cast<std::size_t>(e.sharedParent)].refs;
}

// A shared parent's world pose is compared once per refresh, by the first of its statics that asks;
// the others hear the same answer.
bool StaticCache::SharedParentMoved(int sharedParent) {
  SharedParent& a = parents_[static_cast<std::size_t>(sharedParent)];
  if (a.checkedAt != refreshes_) {
    const Vec3 p = a.transform->position(), sc = a.transform->lossyScale();
    const Quat q = a.transform->rotation();
    a.changed = p != a.position || q != a.rotation || sc != a.scale;
    a.position = p;
    a.rotation = q;
    a.scale = sc;
    a.checkedAt = refreshes_;
  }
  return a.changed;
}

// Only the suspects are looked at: a static that nobody edited, whose parent nobody moved, and that
// nothing marked is as it was. Each suspect is compared with its pose when its shape was taken (its
// own local pose, its parent, the parent's world pose); those that did change take a new shape, in
// slot order as a scan of every static would find them.
bool StaticCache::Refresh(long long step) {
  bool attachmentsChanged = false;
  ++refreshes_;
  changed_.clear();
  std::sort(suspects_.begin(), suspects_.end());
  for (int i : suspects_) {
    ColliderRecord& e = table_.collider(i);
    e.suspect = false;
    if (e.collider == nullptr || e.body >= 0) continue;
    const Transform& t = *e.transform;
    // Read, so the transform is current again and its next change (or an ancestor's) is told.
    (void)t.position();
    if (t.parent() != e.parent) {
      ReleaseSharedParent(e);
      e.parent = nullptr;
      // A body may have come into (or left) the chain of a static that was placed before.
      if (e.inGrid) attachmentsChanged = true;
      e.dirty = true;
    } else if (t.localPosition() != e.localPosition || t.localRotation() != e.localRotation ||
               t.localScale() != e.localScale) {
      e.dirty = true;
    }
    if (e.dirty || (e.sharedParent >= 0 && SharedParentMoved(e.sharedParent))) changed_.push_back(i);
  }
  suspects_.clear();
  for (int i : changed_) {
    ColliderRecord& e = table_.collider(i);
    if (e.inGrid) grid_.Remove(i);
    e.shape = e.collider->ComputeWorldShape();
    e.shapeFresh = false;  // a static's shape is not kept by the body cache
    grid_.Insert(i, e.shape.bounds);
    e.inGrid = true;
    e.dirty = false;
    Capture(e);
    Watch(i);
    e.staticChangedAt = step;
    changedSinceStep_.push_back(i);
  }
  pending_ = false;
  return attachmentsChanged;
}

}  // namespace ff

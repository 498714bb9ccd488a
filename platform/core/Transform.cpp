// World-pose arithmetic and hierarchy edits of Transform.
#include "platform/core/Transform.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Expect.h"
#include "platform/core/PoseListener.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace ff {

// Keeps world poses lazily: an edit changes the local pose, marks this object and its descendants
// stale and tells listeners, and the arithmetic waits until a world value is read. Reading climbs
// through the parent's matrix, so ancestors are brought up to date first. Setters that take world
// values convert them into the parent's space and store only the local pose. Hierarchy edits keep
// the child's parent pointer and the parent's child list in step, and report to the scene when the
// structure changes.
void Transform::InvalidateTree() {
  stale_ = true;
  positionStale_ = true;
  Tell();
  for (Transform* c : children_) c->Invalidate();
}

// Runs on an edit, not on a read, so the version moves even when nobody has asked for the new
// pose.
void Transform::Tell() {
  ++poseVersion_;
  inverseStale_ = true;
  if (poseListener_ != nullptr) poseListener_->PoseChanged(*this);
}

// The same arithmetic, in the same order, as composing the chain afresh on every call: cached and
// uncached poses agree to the bit.
void Transform::Recompute() const {
  const Mat4 local = glm::translate(Mat4(1.0f), localPosition_) * glm::mat4_cast(localRotation_) *
                     glm::scale(Mat4(1.0f), localScale_);
  positionStale_ = false;
  if (parent_ != nullptr) {
    // This call refreshes the parent, which is why the parent's cached rotation and scale can be
    // read directly below; reading them before it could pick up old values.
    const Mat4& up = parent_->WorldMatrix();
    world_ = up * local;
    worldPosition_ = Vec3(up * Vec4(localPosition_, 1.0f));
    worldRotation_ = Rotation::Normalize(parent_->worldRotation_ * localRotation_);
    worldScale_ = parent_->worldScale_ * localScale_;
  } else {
    world_ = local;
    worldPosition_ = localPosition_;
    worldRotation_ = localRotation_;
    worldScale_ = localScale_;
  }
  stale_ = false;
}

// The same arithmetic as Recompute's for the position, so both give the same bits.
void Transform::RefreshPosition() const {
  worldPosition_ = parent_ != nullptr ? Vec3(parent_->WorldMatrix() * Vec4(localPosition_, 1.0f)) : localPosition_;
  positionStale_ = false;
}

const Mat4& Transform::InverseWorldMatrix() const {
  Refresh();
  // Has its own flag because many poses are read without their inverse; the inversion is paid for
  // once per change, on first request.
  if (inverseStale_) {
    inverseWorld_ = glm::inverse(world_);
    inverseStale_ = false;
  }
  return inverseWorld_;
}

Mat4 Transform::LocalToWorldMatrix() const { return WorldMatrix(); }

Mat4 Transform::WorldToLocalMatrix() const { return InverseWorldMatrix(); }

void Transform::SetPosition(const Vec3& p) {
  // With an unturned, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
  // (2, 0, 0).
  localPosition_ = parent_ != nullptr ? parent_->InverseTransformPoint(p) : p;
  Invalidate();
}

void Transform::SetRotation(const Quat& q) {
  // World rotation is parent times local, so the parent's inverse goes on the left.
  localRotation_ = parent_ != nullptr ? Rotation::Normalize(glm::inverse(parent_->rotation()) * q)
                                      : Rotation::Normalize(q);
  Invalidate();
}

Vec3 Transform::TransformPoint(const Vec3& local) const { return Vec3(WorldMatrix() * Vec4(local, 1.0f)); }

Vec3 Transform::InverseTransformPoint(const Vec3& world) const {
  return Vec3(InverseWorldMatrix() * Vec4(world, 1.0f));
}

void Transform::Rotate(const Vec3& eulerDegrees, bool worldSpace) {
  const Quat delta = Rotation::Euler(eulerDegrees);
  if (worldSpace) {
    SetRotation(delta * rotation());
  } else {
    SetLocalRotation(localRotation_ * delta);
  }
}

void Transform::LookAt(const Vec3& target, const Vec3& worldUp) {
  const Vec3 dir = target - position();
  // A target at practically the same place gives no direction to face, so the rotation is left
  // alone.
  if (glm::length(dir) < 1e-6f) return;
  SetRotation(Rotation::LookRotation(dir, worldUp));
}

Transform& Transform::root() {
  Transform* t = this;
  while (t->parent_ != nullptr) t = t->parent_;
  return *t;
}

Transform* Transform::GetChild(int index) const {
  Expect(index >= 0 && index < childCount(), "Transform::GetChild: index out of range");
  return children_[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
  if (parent_ == nullptr) return 0;
  const auto& sib = parent_->children_;
  return static_cast<int>(std::find(sib.begin(), sib.end(), this) - sib.begin());
}

void Transform::SetSiblingIndex(int index) {
  if (parent_ == nullptr) return;
  auto& sib = parent_->children_;
  sib.erase(std::find(sib.begin(), sib.end(), this));
  // Clamped after the erase, when the list is one shorter: with four siblings, index 9 becomes 3,
  // the last place.
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, this);
  owner_->scene().StructureChanged(*owner_);
}

Transform* Transform::Find(std::string_view path) const {
  const auto slash = path.find('/');
  const std::string_view head = path.substr(0, slash);
  for (Transform* c : children_) {
    if (c->owner_->name() == head) {
      if (slash == std::string_view::npos) return c;
      // A match that lacks the rest of the path does not end the search; a later sibling of the
      // same name is tried too.
      if (Transform* deeper = c->Find(path.substr(slash + 1))) return deeper;
    }
  }
  return nullptr;
}

bool Transform::IsChildOf(const Transform& other) const {
  for (const Transform* t = this; t != nullptr; t = t->parent_) {
    if (t == &other) return true;
  }
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // IsChildOf counts the object itself, so this also covers parenting to itself. It stands before
  // the first change to the tree.
  Expect(newParent == nullptr || !newParent->IsChildOf(*this), "Transform::SetParent would make a cycle");
  // Read while the old parent is still linked; after the move these would be computed from the new
  // chain.
  const Vec3 p = position();
  const Quat r = rotation();
  const Vec3 s = lossyScale();
  owner_->scene().StructureChanged(*owner_);  // the old parent's chain loses it
  DetachRaw();
  AttachRaw(newParent);
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    const Vec3 ps = parent_ != nullptr ? parent_->lossyScale() : Vec3(1.0f);
    // Divides out the new parent's scale: world 2 under a parent of 4 gives local 0.5. An axis
    // where the parent's scale is zero keeps the world value instead of dividing by zero.
    localScale_ = Vec3(ps.x != 0.0f ? s.x / ps.x : s.x, ps.y != 0.0f ? s.y / ps.y : s.y,
                       ps.z != 0.0f ? s.z / ps.z : s.z);
    Invalidate();
  }
  owner_->scene().StructureChanged(*owner_);  // and the new one's gains it
  owner_->scene().HierarchyChanged(*owner_);
}

void Transform::AttachRaw(Transform* newParent, int index) {
  parent_ = newParent;
  Invalidate();
  if (newParent == nullptr) return;
  auto& sib = newParent->children_;
  // A negative index, the default, or one at or past the end appends.
  if (index < 0 || index >= static_cast<int>(sib.size())) {
    sib.push_back(this);
  } else {
    sib.insert(sib.begin() + index, this);
  }
}

void Transform::DetachRaw() {
  if (parent_ == nullptr) return;
  auto& sib = parent_->children_;
  // Relies on the parent's list holding this transform, as AttachRaw leaves it.
  sib.erase(std::find(sib.begin(), sib.end(), this));
  parent_ = nullptr;
  Invalidate();
}

}  // namespace ff

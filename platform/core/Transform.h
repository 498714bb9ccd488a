// Position, rotation and scale of a scene object relative to its parent, and the hierarchy links.
// World values are kept from the last time they were asked for and recomputed only after the local
// pose of the object or of an ancestor changed: physics and the game read world poses many times per
// step, while most objects (wings on a stick, parts of a runner) change only with their parent.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace ff {

class PoseListener;
class SceneObject;

class Transform {
 public:
  explicit Transform(SceneObject& owner) : owner_(&owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  SceneObject& gameObject() const { return *owner_; }

  // --- local pose
  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const Vec3& p) {
    localPosition_ = p;
    Invalidate();
  }
  void SetLocalRotation(const Quat& q) {
    localRotation_ = Rotation::Normalize(q);
    InvalidateTurn();
  }
  void SetLocalScale(const Vec3& s) {
    localScale_ = s;
    InvalidateTurn();
  }
  Vec3 localEulerAngles() const { return Rotation::ToEuler(localRotation_); }
  void SetLocalEulerAngles(const Vec3& e) {
    localRotation_ = Rotation::Euler(e);
    InvalidateTurn();
  }

  // --- world pose
  Vec3 position() const {
    if (positionStale_) RefreshPosition();
    return worldPosition_;
  }
  Quat rotation() const {
    Refresh();
    return worldRotation_;
  }
  // The product of the scales up the chain (no skew).
  Vec3 lossyScale() const {
    Refresh();
    return worldScale_;
  }
  // Changes whenever the world pose may have changed (an edit of this object or of an ancestor), so
  // a cache of something derived from the pose can tell it is still current without reading it.
  std::uint32_t poseVersion() const { return poseVersion_; }
  // The one listener told of every such change (see PoseListener), or null.
  PoseListener* poseListener() const { return poseListener_; }
  void SetPoseListener(PoseListener* listener) { poseListener_ = listener; }
  void SetPosition(const Vec3& p);
  void SetRotation(const Quat& q);
  Vec3 eulerAngles() const { return Rotation::ToEuler(rotation()); }
  void SetEulerAngles(const Vec3& e) { SetRotation(Rotation::Euler(e)); }
  void SetPositionAndRotation(const Vec3& p, const Quat& q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vec3 forward() const { return rotation() * Vectors::Forward; }
  Vec3 right() const { return rotation() * Vectors::Right; }
  Vec3 up() const { return rotation() * Vectors::Up; }

  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const;
  Vec3 TransformPoint(const Vec3& local) const;
  Vec3 InverseTransformPoint(const Vec3& world) const;
  Vec3 TransformDirection(const Vec3& local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(const Vec3& world) const { return glm::inverse(rotation()) * world; }

  void Translate(const Vec3& worldDelta) { SetPosition(position() + worldDelta); }
  // Rotates by Euler angles in local space (after the current rotation) or world space (before it).
  void Rotate(const Vec3& eulerDegrees, bool worldSpace = false);
  // Turns the forward axis towards `target`, keeping the up axis near `worldUp`.
  void LookAt(const Vec3& target, const Vec3& worldUp = Vectors::Up);
  void LookAt(const Transform& target, const Vec3& worldUp = Vectors::Up) { LookAt(target.position(), worldUp); }

  // --- hierarchy
  Transform* parent() const { return parent_; }
  Transform& root();
  int childCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int index) const;
  const std::vector<Transform*>& children() const { return children_; }
  // Room for `n` children, for a parent that takes and gives up many during play.
  void ReserveChildren(std::size_t n) { children_.reserve(n); }
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  // Direct child by name, or a path of names separated by '/'. Null when there is none.
  Transform* Find(std::string_view path) const;
  bool IsChildOf(const Transform& other) const;  // true for itself and every ancestor
  // Re-parents; with worldPositionStays the world pose is kept, otherwise the local pose is.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

 private:
  friend class Scene;
  void AttachRaw(Transform* newParent, int index = -1);
  void DetachRaw();
  // A stale object has wholly stale descendants, so marking stops at the first one already wholly
  // stale; one whose position alone was read since is marked again (its listener told, its version
  // moved), as a reader of that position must learn of the change.
  void Invalidate() {
    if (!stale_ || !positionStale_) InvalidateTree();
  }
  // Its own rotation or scale changed: its world position stays what it was (it depends on the
  // parent's pose and its local position alone), so a spinning pickup's position is not recomputed.
  // As after any read, the edit is told; its descendants are wholly stale already if it is stale.
  void InvalidateTurn() {
    if (!stale_) {
      InvalidateTree();
      positionStale_ = false;  // a fresh pose had a fresh position
    } else if (!positionStale_) {
      Tell();
    }
  }
  void InvalidateTree();
  void Tell();  // the version moves, the inverse is stale, the listener hears of it
  void RefreshPosition() const;
  void Refresh() const {
    if (stale_) Recompute();
  }
  void Recompute() const;
  const Mat4& WorldMatrix() const {
    Refresh();
    return world_;
  }
  const Mat4& InverseWorldMatrix() const;

  SceneObject* owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  // The cached world pose; an ancestor is never stale while its descendant is fresh.
  mutable Mat4 world_{1.0f};
  mutable Mat4 inverseWorld_{1.0f};
  mutable Vec3 worldPosition_{0.0f};
  mutable Quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  mutable Vec3 worldScale_{1.0f};
  mutable bool stale_ = true;
  // The world position alone; fresh only while every ancestor's pose is as it was when it was taken.
  mutable bool positionStale_ = true;
  mutable bool inverseStale_ = true;
  std::uint32_t poseVersion_ = 0;
  PoseListener* poseListener_ = nullptr;
};

}  // namespace ff

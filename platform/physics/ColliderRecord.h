// What the physics world keeps of one registered collider, in its slot of the body table. Hot fields
// first: the per-step look at the statics streams through these.
#pragma once

#include <cstdint>

#include "platform/core/Ref.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/WorldShape.h"

namespace ff {

class Collider;
class Transform;

struct ColliderRecord {
  Collider* collider = nullptr;
  const Transform* transform = nullptr;
  Ref<Collider> ref;
  std::uint64_t key = 0;  // the collider's id as one number (contacts and ignored pairs are keyed by it)
  int body = -1;  // slot of its body in the body table, -1 when static
  bool inGrid = false;
  bool dirty = true;
  // A static's own local pose when its shape was taken, and its parent's shared record.
  const Transform* parent = nullptr;
  Vec3 localPosition{0.0f};
  Quat localRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale{1.0f};
  int sharedParent = -1;
  WorldShape shape;
  // A body collider's world pose when its shape was last computed; the shape is reused while the
  // pose and the settings stay the same and no sub-step has moved the shape on its own.
  bool shapeFresh = false;
  std::uint32_t poseVersion = 0;  // the transform's pose version then
  Vec3 worldPosition{0.0f};
  Quat worldRotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 worldScale{1.0f};
  // A kinematic body's collider as its pairs were last tested: the transform's pose version then
  // (taken while the pose was current, so any later edit changes it) and whether its settings have
  // stayed the same since. A body whose colliders all still match is at rest (RestTracker).
  bool tested = false;
  std::uint32_t testedVersion = 0;
  // A static's shape was last taken for this step (the first step that sees the change).
  long long staticChangedAt = -1;
  bool pendingAttach = false;  // its body is to be looked up again (new, or a body came or went)
  bool inRestGrid = false;     // its body is at rest: placed in the rest grid
  bool suspect = false;        // among the statics to look at in the next refresh
  bool watched = false;        // a static whose transform tells the world of its changes
};

}  // namespace ff

// The body colliders' shape cache.
#include "platform/physics/BodyTable.h"

#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

namespace ff {

void BodyTable::RefreshShape(int colliderSlot) {
  ColliderRecord& e = collider(colliderSlot);
  const Transform& t = *e.transform;
  // Nothing up the chain was touched since the shape was computed: it is current.
  if (e.shapeFresh && t.poseVersion() == e.poseVersion) return;
  const Vec3 p = t.position(), sc = t.lossyScale();
  const Quat q = t.rotation();
  e.poseVersion = t.poseVersion();
  if (e.shapeFresh && p == e.worldPosition && q == e.worldRotation && sc == e.worldScale) return;
  e.shape = e.collider->ComputeWorldShape();
  e.worldPosition = p;
  e.worldRotation = q;
  e.worldScale = sc;
  e.shapeFresh = true;
}

}  // namespace ff

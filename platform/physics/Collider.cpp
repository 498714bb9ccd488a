// Collider registration with the world and its body lookup.
#include "platform/physics/Collider.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/core/ComponentCast.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace ff {

// Keeps the world's record of a collider in step with it: enabling registers it, setting changes
// mark its cached shape stale, and disabling or destroying takes it out.
void Collider::SetCenter(const Vec3& c) {
  center_ = c;
  MarkDirty();
}

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  MarkDirty();
}

Rigidbody* Collider::attachedRigidbody() const {
  if (!HasOwner()) return nullptr;
  // As GetComponentInParent<Rigidbody>: this object first, then up the chain, destroyed ones skipped.
  for (const Transform* t = &transform(); t != nullptr; t = t->parent()) {
    // A body not registered with the world still counts here, unlike in PhysicsWorld::BodyOf.
    if (Rigidbody* r = ComponentCast<Rigidbody>::In(t->gameObject())) return r;
  }
  return nullptr;
}

void Collider::MarkDirty() {
  // Unregistered, there is nothing to mark: Register starts every record dirty.
  if (world_ != nullptr) world_->MarkDirty(*this);
}

void Collider::OnEnable() { engine().Service<PhysicsWorld>().Register(*this); }

void Collider::OnDisable() {
  if (world_ != nullptr) world_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (world_ != nullptr) world_->Unregister(*this);
  // Unregister has cleared world_, so the world is looked up afresh; ignored pairs outlast
  // disabling and go only here.
  if (PhysicsWorld* w = engine().FindService<PhysicsWorld>()) w->Forget(*this);
}

}  // namespace ff

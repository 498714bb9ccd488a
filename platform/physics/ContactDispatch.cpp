// Contact callbacks, guarded: each behaviour is re-checked right before its own call.
#include "platform/physics/ContactDispatch.h"

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"

namespace ff {

void ContactDispatch::Send(Kind kind, const Ref<Collider>& receiver, const Ref<SceneObject>& bodyObject,
                           const Ref<Collider>& other, const Collision* collision) {
  if (!receiver || !other) return;
  std::vector<Ref<Behaviour>> targets;
  auto collect = [&targets](const SceneObject& o) {
    for (const auto& c : o.components()) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get())) targets.emplace_back(b);
    }
  };
  collect(receiver->gameObject());
  if (bodyObject && bodyObject.Get() != &receiver->gameObject()) collect(*bodyObject);
  for (const Ref<Behaviour>& ref : targets) {
    Behaviour* b = ref.Get();
    if (b == nullptr || b->isDestroyed() || !b->isActiveAndEnabled()) continue;
    Collider* o = other.Get();
    if (o == nullptr || o->isDestroyed()) return;
    switch (kind) {
      case Kind::TriggerEnter: b->OnTriggerEnter(*o); break;
      case Kind::TriggerExit: b->OnTriggerExit(*o); break;
      case Kind::CollisionEnter: b->OnCollisionEnter(*collision); break;
      case Kind::CollisionExit: b->OnCollisionExit(*collision); break;
    }
  }
}

}  // namespace ff

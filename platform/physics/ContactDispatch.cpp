// Contact callbacks, guarded: each behaviour is re-checked right before its own call.
#include "platform/physics/ContactDispatch.h"

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/core/ComponentCast.h"

namespace ff {

namespace {
// The receivers of one send, kept between sends so a steady stream of contacts allocates nothing. A
// callback may cause a send of its own, so each depth of nesting has its own list.
struct TargetLists {
  std::vector<std::unique_ptr<std::vector<Ref<Behaviour>>>> lists;
  std::size_t depth = 0;
};
thread_local TargetLists targetLists;

class TargetList {
 public:
  TargetList() {
    if (targetLists.depth == targetLists.lists.size()) {
      targetLists.lists.push_back(std::make_unique<std::vector<Ref<Behaviour>>>());
    }
    list_ = targetLists.lists[targetLists.depth++].get();
    list_->clear();
  }
  ~TargetList() {
    list_->clear();
    --targetLists.depth;
  }
  TargetList(const TargetList&) = delete;
  TargetList& operator=(const TargetList&) = delete;
  std::vector<Ref<Behaviour>>& get() { return *list_; }

 private:
  std::vector<Ref<Behaviour>>* list_;
};
}  // namespace

void ContactDispatch::Send(Kind kind, const Ref<Collider>& receiver, const Ref<SceneObject>& bodyObject,
                           const Ref<Collider>& other, const Collision* collision) {
  if (!receiver || !other) return;
  TargetList list;
  std::vector<Ref<Behaviour>>& targets = list.get();
  auto collect = [&targets](const SceneObject& o) {
    for (const auto& c : o.components()) {
      if (auto* b = ComponentCast<Behaviour>::Of(c.get())) targets.emplace_back(b);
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

// Component accessors; enabling goes through the scene so callbacks stay in step with the state.
#include "platform/core/Component.h"

#include "platform/core/Expect.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace ff {

SceneObject& Component::gameObject() const {
  Expect(owner_ != nullptr, "component used before it was added to a scene object");
  return *owner_;
}

Transform& Component::transform() const { return gameObject().transform(); }
Scene& Component::scene() const { return gameObject().scene(); }
Engine& Component::engine() const { return scene().engine(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (owner_ != nullptr) owner_->scene().SyncComponent(*this);
}

}  // namespace ff

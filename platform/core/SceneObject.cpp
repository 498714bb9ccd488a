// SceneObject: activation and components go through the scene, which owns the lifecycle rules.
#include "platform/core/SceneObject.h"

#include "platform/core/Scene.h"

namespace ff {

SceneObject::SceneObject(Scene& scene, std::string name) : scene_(&scene), name_(std::move(name)), transform_(*this) {}

SceneObject::~SceneObject() = default;

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  scene_->HierarchyChanged(*this);
}

Component& SceneObject::Attach(std::unique_ptr<Component> c) {
  Component& ref = *c;
  c->owner_ = this;
  components_.push_back(std::move(c));
  scene_->ComponentAdded(ref);
  return ref;
}

}  // namespace ff

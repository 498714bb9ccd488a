// A part of a scene object: engine components (colliders, bodies, renderers, sources) and the game's
// behaviours. Lifecycle callbacks are driven by the scene, never called by hand.
#pragma once

#include <memory>

#include "platform/core/Object.h"

namespace ff {

class Engine;
class Scene;
class SceneObject;
class Transform;

class Component : public Object {
 public:
  ~Component() override = default;

  SceneObject& gameObject() const;
  Transform& transform() const;
  Scene& scene() const;
  Engine& engine() const;
  bool HasOwner() const { return owner_ != nullptr; }
  // Destroyed (or being destroyed): no callback reaches it any more.
  bool isDestroyed() const { return destroyed_; }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy, enabled, and its enable callback has run.
  bool isActiveAndEnabled() const { return live_; }

  // A copy of this component's settings, not yet attached to any object.
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Whether RenewFrom can make this component afresh from `proto` in its own storage: both are of
  // one final class. Components that are not Cloneable cannot.
  virtual bool Renewable(const Component& proto) const {
    (void)proto;
    return false;
  }
  // Ends this component and makes in its place a copy of `proto`, as Clone() would (the scene's
  // object pools reuse a component's storage this way). Only for a detached, unregistered component.
  virtual void RenewFrom(const Component& proto) { (void)proto; }

 protected:
  Component() = default;
  // Copies carry the settings; the owner and the lifecycle state belong to the original.
  Component(const Component& o) : Object(o), enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

  // Once, when the owner is first active in the hierarchy (at instantiation for active objects).
  virtual void OnCreate() {}
  // Each time the component becomes active and enabled / stops being so.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // When the component or its object is destroyed, if OnCreate has run.
  virtual void OnDestroy() {}

 private:
  friend class Scene;
  friend class SceneObject;
  SceneObject* owner_ = nullptr;
  bool enabled_ = true;
  bool created_ = false;
  bool live_ = false;
  bool destroyed_ = false;
};

}  // namespace ff

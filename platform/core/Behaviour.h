// A component with per-frame callbacks: the building block of the game's code.
// Order between behaviours: ExecutionOrder() first (lower runs earlier), then creation order.
#pragma once

#include <new>
#include <string>
#include <string_view>
#include <typeinfo>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace ff {

class Collider;
class Collision;

class Behaviour : public Component {
 public:
  // Lower values run earlier in every callback loop and in first activation.
  virtual int ExecutionOrder() const { return 0; }

  // Timed invocation of a method by name (see CallMethod). Delays are game time.
  void Invoke(std::string_view method, float delay);
  void InvokeRepeating(std::string_view method, float delay, float rate);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

  // Waiting routines run after the frame update; they stop when the behaviour is destroyed or its
  // object is deactivated.
  void StartRoutine(Routine routine);
  void StopAllRoutines();

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& o) : Component(o) {}

  // Once, before the first physics step or frame update after the behaviour is first active.
  virtual void OnStart() {}
  virtual void PhysicsStep() {}
  virtual void Update() {}
  virtual void LateUpdate() {}

  // Contacts, reported after the physics step to the collider's object and to the body's object.
  virtual void OnTriggerEnter(Collider& /*other*/) {}
  virtual void OnTriggerExit(Collider& /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  // The methods that Invoke can name: return true when `method` was one of them and has run.
  virtual bool CallMethod(std::string_view /*method*/) { return false; }

 private:
  friend class Scene;
  friend class Invoker;
  friend class ContactDispatch;
  long long serial_ = 0;
  int order_ = 0;
  bool started_ = false;
  bool startQueued_ = false;
  bool listed_ = false;
};

// Gives a component class its Clone(): `class Foo : public Cloneable<Foo> { ... }`.
template <class Derived, class Base = Behaviour>
class Cloneable : public Base {
 public:
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
  bool Renewable(const Component& proto) const override {
    return typeid(*this) == typeid(Derived) && typeid(proto) == typeid(Derived);
  }
  void RenewFrom(const Component& proto) override {
    Derived* self = static_cast<Derived*>(this);
    const Derived& from = static_cast<const Derived&>(proto);
    self->~Derived();
    ::new (static_cast<void*>(self)) Derived(from);
  }

 protected:
  using Base::Base;
  Cloneable() = default;
  Cloneable(const Cloneable&) = default;
};

}  // namespace ff

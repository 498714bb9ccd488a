// A button: click callbacks run when the pointer is pressed and released over it (the UiSystem's hit
// test decides; see there). Listeners belong to this button: a clone starts without any, so a copied
// element never calls into the original's owner.
#pragma once

#include <functional>
#include <vector>

#include "platform/core/Behaviour.h"

namespace ff {

class Button : public Cloneable<Button, Component> {
 public:
  using Listener = std::function<void()>;

  Button() = default;
  Button(const Button& o) : Cloneable<Button, Component>(o), interactable(o.interactable) {}

  bool interactable = true;

  void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
  void RemoveAllListeners() { listeners_.clear(); }
  int listenerCount() const { return static_cast<int>(listeners_.size()); }
  // Runs every listener once, in the order they were added; a listener may add or remove listeners.
  void Click();
  // Held down by the pointer right now (for the pressed look).
  bool isPressed() const { return pressed_; }

 private:
  friend class UiSystem;
  std::vector<Listener> listeners_;
  bool pressed_ = false;
};

}  // namespace ff

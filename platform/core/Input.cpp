// Latching of pointer and key events into per-frame state.
#include "platform/core/Input.h"

namespace ff {

void Input::PointerDown(Vec2 position) {
  pendingPressed_ = true;
  pendingHeld_ = true;
  pendingPosition_ = position;
}

void Input::PointerMove(Vec2 position) { pendingPosition_ = position; }

void Input::PointerUp(Vec2 position) {
  pendingReleased_ = true;
  pendingHeld_ = false;
  pendingPosition_ = position;
}

void Input::KeyDown(Key key) {
  const auto i = static_cast<std::size_t>(key);
  if (i < pendingKeys_.size()) pendingKeys_.set(i);
}

bool Input::KeyPressed(Key key) const {
  const auto i = static_cast<std::size_t>(key);
  return i < keys_.size() && keys_.test(i);
}

void Input::BeginFrame() {
  pressed_ = pendingPressed_;
  released_ = pendingReleased_;
  held_ = pendingHeld_;
  position_ = pendingPosition_;
  keys_ = pendingKeys_;
  pendingPressed_ = false;
  pendingReleased_ = false;
  pendingKeys_.reset();
}

}  // namespace ff

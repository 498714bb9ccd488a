// Latching of pointer and key events into the frame's view and the physics steps' view.
#include "platform/core/Input.h"

namespace ff {

// Events gather in pending_. BeginFrame copies that to frame_, merges it into unstepped_ and
// clears its edges; BeginStep then hands unstepped_ to step_ and clears it likewise. Merging adds
// press counts and unites keys, while the latest positions win. Clearing drops only edges, so held
// and the positions carry over.
void Input::View::Merge(const View& later) {
  if (later.pressed) {
    // Tested before pressed is set: when several frames pass without a step, the earliest press
    // keeps its place.
    if (!pressed) firstPressPosition = later.firstPressPosition;
    pressed = true;
    pressCount += later.pressCount;
    pressPosition = later.pressPosition;
  }
  if (later.released) {
    released = true;
    releasePosition = later.releasePosition;
  }
  held = later.held;
  position = later.position;
  keys |= later.keys;
}

void Input::View::ClearEdges() {
  pressed = false;
  released = false;
  pressCount = 0;
  keys.reset();
}

void Input::PointerDown(Vec2 position) {
  if (!pending_.pressed) pending_.firstPressPosition = position;
  ++pending_.pressCount;
  pending_.pressed = true;
  pending_.held = true;
  pending_.position = position;
  pending_.pressPosition = position;
}

void Input::PointerMove(Vec2 position) { pending_.position = position; }

void Input::PointerUp(Vec2 position) {
  pending_.released = true;
  pending_.held = false;
  pending_.position = position;
  pending_.releasePosition = position;
}

void Input::KeyDown(Key key) {
  const auto i = static_cast<std::size_t>(key);
  // Count and beyond are dropped, as are negative values, which become huge in the cast.
  if (i < pending_.keys.size()) pending_.keys.set(i);
}

bool Input::KeyPressed(Key key) const {
  const auto i = static_cast<std::size_t>(key);
  return i < view().keys.size() && view().keys.test(i);
}

void Input::BeginFrame() {
  frame_ = pending_;
  unstepped_.Merge(frame_);
  pending_.ClearEdges();
}

void Input::BeginStep() {
  step_ = unstepped_;
  unstepped_.ClearEdges();
  inStep_ = true;
}

}  // namespace ff

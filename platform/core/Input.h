// The primary pointer (mouse button or first touch) and the keyboard, as the game sees them.
// The front-end feeds events between frames; the engine latches them at the start of each frame, so
// every physics step and the update of a frame see that frame's pressed and released flags.
// Positions are screen pixels, origin bottom-left.
#pragma once

#include <bitset>

#include "platform/math/Vector.h"

namespace ff {

enum class Key : int {
  None = 0,
  Space = ' ',
  Num0 = '0', Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Escape = 256, Enter, Backspace, Tab, LeftArrow, RightArrow, UpArrow, DownArrow,
  Count
};

class Input {
 public:
  // --- front-end side
  void PointerDown(Vec2 position);
  void PointerMove(Vec2 position);
  void PointerUp(Vec2 position);
  void KeyDown(Key key);

  // --- game side
  bool PointerPressed() const { return pressed_; }
  bool PointerReleased() const { return released_; }
  bool PointerHeld() const { return held_; }
  Vec2 PointerPosition() const { return position_; }
  bool KeyPressed(Key key) const;

  // Engine: make the events since the last frame this frame's state.
  void BeginFrame();

 private:
  using KeySet = std::bitset<static_cast<std::size_t>(Key::Count)>;
  bool pendingPressed_ = false, pendingReleased_ = false, pendingHeld_ = false;
  Vec2 pendingPosition_{0.0f};
  KeySet pendingKeys_;
  bool pressed_ = false, released_ = false, held_ = false;
  Vec2 position_{0.0f};
  KeySet keys_;
};

}  // namespace ff

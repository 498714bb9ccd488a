// The primary pointer (mouse button or first touch) and the keyboard, as the game sees them.
// The front-end feeds events between frames. The game reads two views of them:
// - the frame's view, for frame updates and the interface: the edges (pressed, released, keys) since the
//   previous frame, each seen by exactly one frame;
// - a physics step's view: the edges since the previous physics step. An edge stays in it until the
//   first step after it has run, so a frame without a step hands its edges on to the next step, and a
//   frame with several steps gives its edges to the first one only.
// The accessors answer from the step's view while the engine runs a physics step and from the frame's
// view otherwise, so no caller can read the wrong one. Held and the position are always the latest.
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
  // Where the front-end last put the pointer, even if no frame has latched it yet (a front-end that
  // lifts the finger for the player releases it there).
  Vec2 FedPosition() const { return pending_.position; }

  // --- game side: the frame's view, or the step's view inside a physics step
  bool PointerPressed() const { return view().pressed; }
  bool PointerReleased() const { return view().released; }
  bool PointerHeld() const { return view().held; }
  Vec2 PointerPosition() const { return view().position; }
  // Where the latest press in view went down and the latest release in view came up (the position
  // itself may have moved on since). When both edges are in view, held tells their order: held means
  // the release came first and the finger is down again.
  Vec2 PointerPressPosition() const { return view().pressPosition; }
  Vec2 PointerReleasePosition() const { return view().releasePosition; }
  // How many presses are in view, and where the first of them went down (a finger that pressed,
  // lifted and pressed again within one view).
  int PointerPressCount() const { return view().pressCount; }
  Vec2 PointerFirstPressPosition() const { return view().firstPressPosition; }
  bool KeyPressed(Key key) const;
  bool InPhysicsStep() const { return inStep_; }

  // --- engine
  // Makes the events since the last frame this frame's view and keeps their edges for the next step.
  void BeginFrame();
  // A physics step begins: it sees every edge no step has seen yet; they are spent for later steps.
  void BeginStep();
  void EndStep() { inStep_ = false; }

 private:
  using KeySet = std::bitset<static_cast<std::size_t>(Key::Count)>;
  struct View {
    bool pressed = false, released = false, held = false;
    int pressCount = 0;
    Vec2 position{0.0f}, pressPosition{0.0f}, releasePosition{0.0f}, firstPressPosition{0.0f};
    KeySet keys;
    // Adds `later`'s edges to these and takes its held state and position.
    void Merge(const View& later);
    void ClearEdges();
  };
  const View& view() const { return inStep_ ? step_ : frame_; }

  View pending_;    // fed since the last frame
  View frame_;      // this frame's
  View unstepped_;  // latched by frames but not yet seen by a step
  View step_;       // the running step's
  bool inStep_ = false;
};

}  // namespace ff

// An anchored rectangle: where an interface element sits inside its parent's rectangle. Units are
// canvas units (the 1080 x 1920 reference layout); the canvas scales them to pixels.
//
// Anchors are fractions of the parent's rectangle; the element's size is the anchors' span plus
// `sizeDelta`; `anchoredPosition` is the pivot's offset from the anchors' reference point (the
// anchors' span interpolated by the pivot). The object's Transform carries the same placement: its
// local position is the pivot in the parent's units (so Transform::position() is in screen pixels),
// its local scale and rotation scale and turn the element and its children. Moving the Transform
// moves the element; a change of the parent's size keeps the anchored position, as a layout should.
#pragma once

#include <array>

#include "platform/core/Behaviour.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/ui/Affine2D.h"

namespace ff {

class RectTransform : public Cloneable<RectTransform, Component> {
 public:
  Vec2 anchorMin{0.5f, 0.5f};
  Vec2 anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 sizeDelta{100.0f, 100.0f};
  // Drawn and hit after everything else of its canvas, wherever it sits in the hierarchy: an element
  // that must stay above later siblings of its ancestors (a counter above a dimmer) keeps its place
  // and its parent's layout.
  bool onTop = false;

  Vec2 anchoredPosition() const;
  void SetAnchoredPosition(Vec2 position);
  // Anchors at both corners of the parent and no size delta: the element covers its parent.
  void Stretch();

  // --- results of the last layout (UiSystem::Layout)
  // The element's rectangle in its own units, relative to its pivot.
  const Rect& rect() const { return rect_; }
  // Own units to screen pixels (render resolution, origin bottom-left).
  const Affine2D& toScreen() const { return toScreen_; }
  // Lower-left, upper-left, upper-right, lower-right, in screen pixels.
  std::array<Vec2, 4> ScreenCorners() const;
  // The axis-aligned screen rectangle around the corners.
  Rect screenRect() const;
  // Exact under rotation and scale; false for an element scaled to nothing.
  bool ContainsScreenPoint(Vec2 point) const;
  bool hasLayout() const { return placed_; }

  // Layout, called by the canvas pass: `parentRect` in the parent's own units, `parentToScreen` its map.
  void ApplyLayout(const Rect& parentRect, const Affine2D& parentToScreen);
  // The canvas's own rectangle: it covers the canvas and is scaled by the canvas.
  void ApplyRoot(const Rect& canvasRect, const Affine2D& canvasToScreen);

 private:
  Vec2 anchoredPosition_{0.0f};  // until the first layout places the Transform
  Vec2 anchorRef_{0.0f};
  bool placed_ = false;
  Rect rect_;
  Affine2D toScreen_;
  Affine2D fromScreen_;
  bool invertible_ = false;
};

}  // namespace ff

// Anchor arithmetic and the element's screen mapping.
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace ff {

// Turns anchors into a rectangle around the pivot plus maps to and from screen pixels. Until a
// layout has run, the anchored position waits in a field; the first ApplyLayout adds it to the
// anchors' reference point and writes the sum into the Transform. From then on the Transform is
// the store, and the anchored position is its local position minus that reference point. The
// screen queries read the rectangle and maps of the latest layout, so they lag behind changes made
// since.
Vec2 RectTransform::anchoredPosition() const {
  if (!placed_ || !HasOwner()) return anchoredPosition_;
  return Vec2(transform().localPosition()) - anchorRef_;
}

void RectTransform::SetAnchoredPosition(Vec2 position) {
  if (!placed_ || !HasOwner()) {
    anchoredPosition_ = position;
    return;
  }
  const Vec3 lp = transform().localPosition();
  transform().SetLocalPosition(Vec3(anchorRef_ + position, lp.z));
}

void RectTransform::Stretch() {
  anchorMin = Vec2(0.0f);
  anchorMax = Vec2(1.0f);
  sizeDelta = Vec2(0.0f);
}

std::array<Vec2, 4> RectTransform::ScreenCorners() const {
  return {toScreen_.Apply({rect_.xMin(), rect_.yMin()}), toScreen_.Apply({rect_.xMin(), rect_.yMax()}),
          toScreen_.Apply({rect_.xMax(), rect_.yMax()}), toScreen_.Apply({rect_.xMax(), rect_.yMin()})};
}

Rect RectTransform::screenRect() const {
  const auto c = ScreenCorners();
  Vec2 lo = c[0], hi = c[0];
  for (const Vec2& p : c) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
}

bool RectTransform::ContainsScreenPoint(Vec2 point) const {
  // Without an inverse, fromScreen_ holds nothing usable for this layout.
  if (!invertible_) return false;
  return rect_.Contains(fromScreen_.Apply(point));
}

void RectTransform::ApplyLayout(const Rect& parent, const Affine2D& parentToScreen) {
  const Vec2 lo = parent.position() + anchorMin * parent.size();
  const Vec2 hi = parent.position() + anchorMax * parent.size();
  const Vec2 size = (hi - lo) + sizeDelta;
  const Vec2 ref = lo + (hi - lo) * pivot;
  // The pivot is the origin: size 100 with pivot 0.5 spans -50 to 50.
  rect_ = Rect(-pivot.x * size.x, -pivot.y * size.y, size.x, size.y);

  Transform& t = transform();
  Vec3 lp = t.localPosition();
  if (!placed_) {
    lp.x = ref.x + anchoredPosition_.x;
    lp.y = ref.y + anchoredPosition_.y;
    t.SetLocalPosition(lp);
    placed_ = true;
  } else if (ref != anchorRef_) {
    // Shifting by the reference point's change keeps the offset: when it goes from 100 to 150, a
    // local x of 80 becomes 130 and the anchored x stays -20.
    lp.x += ref.x - anchorRef_.x;
    lp.y += ref.y - anchorRef_.y;
    t.SetLocalPosition(lp);
  }
  anchorRef_ = ref;
  // Built after the position is written, so the map includes this layout's move.
  toScreen_ = parentToScreen * Affine2D::FromLocal(t.localPosition(), t.localRotation(), t.localScale());
  invertible_ = toScreen_.Invert(fromScreen_);
}

void RectTransform::ApplyRoot(const Rect& canvasRect, const Affine2D& canvasToScreen) {
  rect_ = canvasRect;
  anchorRef_ = Vec2(0.0f);
  placed_ = true;
  toScreen_ = canvasToScreen;
  invertible_ = toScreen_.Invert(fromScreen_);
}

}  // namespace ff

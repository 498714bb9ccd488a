// World label layout through the interface font.
#include "platform/ui/WorldLabel.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/UiSystem.h"

namespace ff {

// Turns the label's text into runs, lays them out with the UiSystem's font, and derives from that
// the world-space corners and the distance fade.
std::vector<RichText::Run> WorldLabel::Runs() const {
  return richText ? RichText::Parse(text, fontSize) : RichText::Plain(text, fontSize);
}

TextLayout WorldLabel::Layout() const {
  return TextLayout::Build(engine().Service<UiSystem>().font(), Runs(), alignment, Rect());
}

std::array<Vec3, 4> WorldLabel::WorldCorners() const {
  const Rect b = Layout().bounds();
  const Transform& t = transform();
  return {t.TransformPoint(Vec3(b.xMin(), b.yMin(), 0.0f)), t.TransformPoint(Vec3(b.xMin(), b.yMax(), 0.0f)),
          t.TransformPoint(Vec3(b.xMax(), b.yMax(), 0.0f)), t.TransformPoint(Vec3(b.xMax(), b.yMin(), 0.0f))};
}

// The early return also keeps the division away from a zero span. With fadeFrom 10 and fadeTo 20,
// distance 15 gives t = 0.5 and half the alpha.
float WorldLabel::FadeAt(float distance) const {
  if (fadeTo <= fadeFrom) return 1.0f;
  const float t = (distance - fadeFrom) / (fadeTo - fadeFrom);
  return t <= 0.0f ? 1.0f : t >= 1.0f ? 0.0f : 1.0f - t;
}

}  // namespace ff

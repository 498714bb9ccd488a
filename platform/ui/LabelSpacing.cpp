// Moving labels apart and into the screen.
#include "platform/ui/LabelSpacing.h"

#include <algorithm>

namespace ff {

namespace {
bool Overlap(const Rect& a, const Rect& b, float gap) {
  return a.xMin() < b.xMax() + gap && b.xMin() < a.xMax() + gap && a.yMin() < b.yMax() + gap &&
         b.yMin() < a.yMax() + gap;
}
Rect Inside(Rect r, const Rect& screen) {
  r.x = std::clamp(r.x, screen.xMin(), std::max(screen.xMin(), screen.xMax() - r.width));
  r.y = std::clamp(r.y, screen.yMin(), std::max(screen.yMin(), screen.yMax() - r.height));
  return r;
}
}  // namespace

void LabelSpacing::Separate(std::span<Rect> rects, const Rect& screen, float gap) {
  for (std::size_t i = 0; i < rects.size(); ++i) {
    Rect r = Inside(rects[i], screen);
    // Each pass lifts it over the lowest label it still touches; at most one pass per earlier label.
    for (std::size_t pass = 0; pass <= i; ++pass) {
      bool moved = false;
      for (std::size_t j = 0; j < i; ++j) {
        if (!Overlap(r, rects[j], gap)) continue;
        r.y = rects[j].yMax() + gap;
        moved = true;
      }
      if (!moved) break;
    }
    // Lifted past the top, it is pushed back onto the screen: there the screen's edge wins.
    rects[i] = Inside(r, screen);
  }
}

}  // namespace ff

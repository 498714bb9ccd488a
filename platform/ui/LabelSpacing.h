// Keeps screen-facing world labels readable: each one moves up just enough to clear the labels
// placed before it (the nearer ones, which keep their place), then into the screen, so no name is
// cut at an edge. Rectangles are in screen pixels; a frame's labels are a handful.
#pragma once

#include <span>

#include "platform/math/Rect.h"

namespace ff {

class LabelSpacing {
 public:
  // `rects` in priority order (first keeps its place); `gap` pixels are kept between two labels.
  static void Separate(std::span<Rect> rects, const Rect& screen, float gap);
};

}  // namespace ff

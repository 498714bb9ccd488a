// Small plane helpers: a direction from an angle, and the cells of a square spiral around the origin.
#pragma once

#include "platform/math/Vector.h"

namespace ff {

class MathUtil {
 public:
  // The unit vector at `angle` degrees from +x towards +y.
  static Vec2 AngularPos(float angle);
  // Cell `i` of the square spiral: -1 is the origin, ring r holds 8r cells from index (2r - 1)^2 - 1,
  // each ring starting one cell right of its bottom-left corner and running anticlockwise.
  static Vec2 SpiralPos(int i);
};

}  // namespace ff

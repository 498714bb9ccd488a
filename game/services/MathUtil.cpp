// Single-precision throughout, so positions match the reference values bit for bit.
#include "game/services/MathUtil.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace ff {

// Turns an angle or a cell index into a point in the plane by closed formulas, keeping no state
// between calls.
Vec2 MathUtil::AngularPos(float angle) {
  return {std::cos(angle * Mathf::Deg2Rad), std::sin(angle * Mathf::Deg2Rad)};
}

Vec2 MathUtil::SpiralPos(int i) {
  if (i == -1) return {0.0f, 0.0f};
  const float a = static_cast<float>(i) + 1.0f;
  const float r = std::floor((std::sqrt(a) - 1.0f) * 0.5f) + 1.0f;
  // Cells are counted from 1 within the ring, and its last one wraps to d = 0, the bottom-left
  // corner: i = 7 gives a = 8, r = 1, d = 0 and the cell (-1, -1).
  const float d = std::fmod(a - 8.0f * r * (r - 1.0f) * 0.5f, 8.0f * r);
  const float side = std::floor(d / (2.0f * r));
  const float m = std::fmod(d, 2.0f * r);
  if (side == 0.0f) return {d - r, -r};
  if (side == 1.0f) return {r, m - r};
  if (side == 2.0f) return {r - m, r};
  if (side == 3.0f) return {-r, r - m};
  // An index below -1 ends here: the square root of a negative number is NaN, which equals no
  // side.
  return {0.0f, 0.0f};
}

}  // namespace ff

// Gradient noise for the camera rig's shake; deterministic, no tables that need seeding.
#include "platform/math/Mathf.h"

#include <cstdint>

namespace ff::Mathf {
namespace {

// Blends the gradients of the four grid corners around a point into one value. PerlinNoise finds
// the cell, Gradient hashes each corner to a direction and projects the offset onto it, and Fade
// eases the blend weights so cells join smoothly. No state is kept, so equal inputs give equal
// results.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

float Gradient(int ix, int iy, float dx, float dy) {
  // Unsigned arithmetic wraps, so negative cell coordinates hash without signed overflow.
  std::uint32_t h = static_cast<std::uint32_t>(ix) * 0x8da6b343u ^ static_cast<std::uint32_t>(iy) * 0xd8163841u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  switch (h & 7u) {
    case 0: return dx + dy;
    case 1: return dx - dy;
    case 2: return -dx + dy;
    case 3: return -dx - dy;
    case 4: return dx;
    case 5: return -dx;
    case 6: return dy;
    default: return -dy;
  }
}

}  // namespace

float PerlinNoise(float x, float y) {
  // floor rather than truncation: x = -0.25 lies in cell -1 with fx 0.75.
  const int x0 = static_cast<int>(std::floor(x));
  const int y0 = static_cast<int>(std::floor(y));
  const float fx = x - static_cast<float>(x0);
  const float fy = y - static_cast<float>(y0);
  const float u = Fade(fx);
  const float v = Fade(fy);
  const float n00 = Gradient(x0, y0, fx, fy);
  const float n10 = Gradient(x0 + 1, y0, fx - 1.0f, fy);
  const float n01 = Gradient(x0, y0 + 1, fx, fy - 1.0f);
  const float n11 = Gradient(x0 + 1, y0 + 1, fx - 1.0f, fy - 1.0f);
  const float nx0 = n00 + (n10 - n00) * u;
  const float nx1 = n01 + (n11 - n01) * u;
  const float n = nx0 + (nx1 - nx0) * v;  // in about [-1, 1]
  return Clamp01(0.5f + 0.5f * n);
}

}  // namespace ff::Mathf

// HSV conversion (hexcone model); the hue wraps, saturation and value are clamped.
#include "platform/math/Hsv.h"

#include <algorithm>
#include <cmath>

#include "platform/math/Mathf.h"

namespace ff {

// Converts between RGB and a hue circle split into six sectors. FromRgb takes the sector from the
// largest channel and the position from the other two, giving greys hue 0; ToRgb rebuilds the
// channels from both. The source alpha is dropped.
Hsv Hsv::FromRgb(const Color& c) {
  const float mx = std::max({c.r, c.g, c.b});
  const float mn = std::min({c.r, c.g, c.b});
  const float d = mx - mn;
  Hsv out;
  out.v = mx;
  out.s = mx > 0.0f ? d / mx : 0.0f;
  if (d <= 0.0f) {
    out.h = 0.0f;
  } else if (mx == c.r) {
    out.h = (c.g - c.b) / d / 6.0f;
  } else if (mx == c.g) {
    out.h = (2.0f + (c.b - c.r) / d) / 6.0f;
  } else {
    out.h = (4.0f + (c.r - c.g) / d) / 6.0f;
  }
  // Reds leaning towards blue come out negative: (1, 0, 0.5) gives -0.083, wrapped to 0.917.
  if (out.h < 0.0f) out.h += 1.0f;
  return out;
}

Color Hsv::ToRgb() const {
  const float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
  const float ss = Mathf::Clamp01(s);
  const float vv = v;
  // For a tiny negative h, Repeat can round to exactly 1, making hh 6; the modulo maps that to
  // sector 0.
  const int sector = static_cast<int>(std::floor(hh)) % 6;
  const float f = hh - std::floor(hh);
  const float p = vv * (1.0f - ss);
  const float q = vv * (1.0f - ss * f);
  const float t = vv * (1.0f - ss * (1.0f - f));
  switch (sector) {
    case 0: return {vv, t, p, 1.0f};
    case 1: return {q, vv, p, 1.0f};
    case 2: return {p, vv, t, 1.0f};
    case 3: return {p, q, vv, 1.0f};
    case 4: return {t, p, vv, 1.0f};
    default: return {vv, p, q, 1.0f};
  }
}

}  // namespace ff

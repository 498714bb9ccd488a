// Conversions between RGB colours and hue / saturation / value, each channel in [0, 1].
#pragma once

#include "platform/math/Color.h"

namespace ff {

struct Hsv {
  float h = 0.0f, s = 0.0f, v = 0.0f;

  static Hsv FromRgb(const Color& c);
  // Alpha of the result is 1.
  Color ToRgb() const;
};

}  // namespace ff

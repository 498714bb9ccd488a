// Colour interpolation.
#include "platform/math/Color.h"

#include "platform/math/Mathf.h"

namespace ff {

Color Color::Lerp(const Color& a, const Color& b, float t) {
  // Without the clamp, t outside [0, 1] would extrapolate past a or b; 1.5 acts as 1.
  t = Mathf::Clamp01(t);
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace ff

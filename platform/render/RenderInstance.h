// One copy of a mesh part in a batch: where it is and the colours its material gives it. Colours
// travel with the instance, so objects with their own material instances still share a draw call.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"

namespace ff {

struct RenderInstance {
  Mat4 model{1.0f};
  Color color = Color::White();
  Color dim{0.0f, 0.0f, 0.0f, 0.0f};  // "_ColorDimCurve": the shaded side's colour; alpha 0 derives it
  Vec4 plane{0.0f};                   // "_Plane": drawn where dot(plane.xyz, p) + plane.w >= 0; zero clips nothing
};

}  // namespace ff

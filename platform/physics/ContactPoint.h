// One point of a collision: where the shapes touch, the normal pointing towards the receiving collider,
// and how deep they overlapped before resolution.
#pragma once

#include "platform/math/Vector.h"

namespace ff {

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float separation = 0.0f;  // negative while overlapping
};

}  // namespace ff

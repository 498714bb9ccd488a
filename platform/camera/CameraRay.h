// A ray from a camera through a screen point, for picking and for aiming taps into the world.
#pragma once

#include "platform/math/Vector.h"

namespace ff {

struct CameraRay {
  Vec3 origin{0.0f};
  Vec3 direction{0.0f, 0.0f, 1.0f};  // unit length

  Vec3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace ff

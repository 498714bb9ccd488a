// An axis-aligned box in world space: what the broad phase sorts shapes by.
#pragma once

#include "platform/math/Vector.h"

namespace ff {

struct Bounds {
  Vec3 min{0.0f};
  Vec3 max{0.0f};
  bool Overlaps(const Bounds& o) const {
    return min.x <= o.max.x && max.x >= o.min.x && min.y <= o.max.y && max.y >= o.min.y &&
           min.z <= o.max.z && max.z >= o.min.z;
  }
};

}  // namespace ff

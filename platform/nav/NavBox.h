// An oriented box in the world, the shape whose top face becomes walkable ground. Platforms give one
// per box collider; tests and benchmarks build courses from these directly.
#pragma once

#include "platform/math/Vector.h"

namespace ff {

struct NavBox {
  Mat4 toWorld{1.0f};  // the owning object's local-to-world matrix (rotation, scale, position)
  Vec3 center{0.0f};   // box centre in the object's local space
  Vec3 size{1.0f};     // full extents in the object's local space
};

}  // namespace ff

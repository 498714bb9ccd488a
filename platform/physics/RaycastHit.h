// One hit of a ray cast. The collider pointer is valid until the next destruction in the scene: use
// it at once or keep a Ref<Collider>.
#pragma once

#include "platform/math/Vector.h"

namespace ff {

class Collider;

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
};

}  // namespace ff

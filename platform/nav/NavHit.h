// The answer of a nearest-point query on the navigation mesh.
#pragma once

#include "platform/math/Vector.h"

namespace ff {

struct NavHit {
  bool hit = false;       // false only when the mesh (or the asked region) is empty
  Vec3 position{0.0f};    // on the walkable surface
  int polygon = -1;
  int region = -1;        // polygons joined by walkable links share a region
  float distance = 0.0f;  // from the query point
};

}  // namespace ff

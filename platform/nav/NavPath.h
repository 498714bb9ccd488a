// A walk over the navigation mesh: straight legs between corners, each leg on one polygon.
#pragma once

#include <cstddef>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/math/Vector.h"

namespace ff {

struct NavPath {
  // Start point first, end point last, on the surface.
  std::vector<Vec3> corners;
  // legPolygons[i] carries the leg from corners[i] to corners[i + 1].
  std::vector<int> legPolygons;
  // False when the asked destination was off the start's region (another platform group, the air
  // beyond an edge): the path then ends at the nearest reachable point.
  bool complete = false;

  bool empty() const { return corners.empty(); }
  float Length() const {
    float sum = 0.0f;
    for (std::size_t i = 1; i < corners.size(); ++i) sum += glm::length(corners[i] - corners[i - 1]);
    return sum;
  }
};

}  // namespace ff

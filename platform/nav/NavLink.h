// A walkable way from one polygon of the navigation mesh onto a neighbouring one.
#pragma once

#include "platform/math/Vector.h"
#include "platform/nav/ConvexPolygon2D.h"

namespace ff {

struct NavLink {
  int to = -1;
  // Where a walker on this polygon may step onto `to`: points of `to` within the gap tolerance of
  // this polygon and within the step height of it. Convex, on the ground plane.
  ConvexPolygon2D::Polygon area;
  Vec2 centroid{0.0f};
};

}  // namespace ff

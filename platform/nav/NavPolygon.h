// One walkable polygon of the navigation mesh and its links to the polygons it can be walked into.
#pragma once

#include <vector>

#include "platform/math/Vector.h"
#include "platform/nav/ConvexPolygon2D.h"
#include "platform/nav/NavLink.h"

namespace ff {

struct NavPolygon {
  ConvexPolygon2D::Polygon outline;  // counter-clockwise on the ground plane
  Vec3 normal{0.0f, 1.0f, 0.0f};     // of the surface, upwards
  // Height of the surface over a ground point: y = heightBase + slope.x * x + slope.y * z.
  float heightBase = 0.0f;
  Vec2 slope{0.0f};
  Vec2 boundsMin{0.0f};
  Vec2 boundsMax{0.0f};
  float minY = 0.0f;
  float maxY = 0.0f;
  int region = -1;
  std::vector<NavLink> links;

  float HeightAt(const Vec2& ground) const { return heightBase + slope.x * ground.x + slope.y * ground.y; }
  Vec3 Surface(const Vec2& ground) const { return Vec3(ground.x, HeightAt(ground), ground.y); }
};

}  // namespace ff

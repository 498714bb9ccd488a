// Narrow-phase tests between world shapes and rays. Normals point from `b` towards `a`, so moving `a`
// by normal * depth separates the pair.
#pragma once

#include <limits>

#include "platform/physics/WorldShape.h"

namespace ff::ShapeTests {

struct Penetration {
  bool hit = false;
  Vec3 normal{0.0f, 1.0f, 0.0f};
  float depth = 0.0f;
  Vec3 point{0.0f};
};

// `apartBeyond`: a caller that rejects pairs apart by more than this may let the test stop early; the
// depth of such a pair is then only known to lie below -apartBeyond.
Penetration Overlap(const WorldShape& a, const WorldShape& b,
                    float apartBeyond = std::numeric_limits<float>::infinity());

// Whether the shapes overlap by more than touching (what a trigger needs): the same answer as
// Overlap's positive depth, found faster when a box holds the other's centre.
bool Intersects(const WorldShape& a, const WorldShape& b);

// Distance along the unit `dir` to the first surface point, or false. A ray that starts inside a shape
// hits it at distance 0 with the normal facing back along the ray.
bool Ray(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
         Vec3& normal);

}  // namespace ff::ShapeTests

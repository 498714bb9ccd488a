// A collider's shape resolved to world space: what the narrow phase and the ray casts work on.
// Spheres are capsules with a zero-length segment, so one set of tests serves both.
#pragma once

#include <glm/glm.hpp>

#include "platform/math/Vector.h"
#include "platform/physics/Bounds.h"

namespace ff {

struct WorldShape {
  enum class Kind { Box, Capsule };
  Kind kind = Kind::Box;
  Vec3 center{0.0f};
  glm::mat3 axes{1.0f};  // columns: the box's world axes
  Vec3 halfExtents{0.5f};
  Vec3 p0{0.0f}, p1{0.0f};  // capsule segment (equal for a sphere)
  float radius = 0.0f;
  Bounds bounds;
  // Half the thinnest extent: how far the shape may move in one sub-step without tunnelling.
  float innerRadius = 0.5f;

  static WorldShape Box(const Vec3& center, const glm::mat3& axes, const Vec3& half);
  static WorldShape Capsule(const Vec3& p0, const Vec3& p1, float radius);
  // Moves the shape rigidly (translation only); bounds follow.
  void Translate(const Vec3& d);
};

}  // namespace ff

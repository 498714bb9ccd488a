// Small courses of platform boxes for the navigation tests.
#pragma once

#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/math/Rotation.h"
#include "platform/nav/NavBox.h"

namespace ff::test {

// A box of full `size` whose centre is at `position`, turned by Euler angles and scaled like an object.
inline NavBox Box(const Vec3& position, const Vec3& size, const Vec3& euler = Vec3(0.0f),
                  const Vec3& scale = Vec3(1.0f)) {
  NavBox b;
  b.toWorld = glm::translate(Mat4(1.0f), position) * glm::mat4_cast(Rotation::Euler(euler)) *
              glm::scale(Mat4(1.0f), scale);
  b.size = size;
  return b;
}

// A flat slab 1 thick whose top is at height `top`, spanning [x0, x1] x [z0, z1].
inline NavBox Slab(float x0, float x1, float z0, float z1, float top = 0.0f) {
  return Box(Vec3((x0 + x1) * 0.5f, top - 0.5f, (z0 + z1) * 0.5f), Vec3(x1 - x0, 1.0f, z1 - z0));
}

}  // namespace ff::test

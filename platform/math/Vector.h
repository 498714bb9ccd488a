// Vectors of the engine: positions, scales, Euler angles in degrees, velocities (Vec3), screen points (Vec2).
#pragma once

#include <glm/glm.hpp>

namespace ff {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;

namespace Vectors {
inline constexpr Vec3 Zero{0.0f, 0.0f, 0.0f};
inline constexpr Vec3 One{1.0f, 1.0f, 1.0f};
inline constexpr Vec3 Up{0.0f, 1.0f, 0.0f};
inline constexpr Vec3 Down{0.0f, -1.0f, 0.0f};
inline constexpr Vec3 Forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 Back{0.0f, 0.0f, -1.0f};
inline constexpr Vec3 Right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 Left{-1.0f, 0.0f, 0.0f};
}  // namespace Vectors

// Length-safe normalisation: a zero vector stays zero instead of turning into NaNs.
inline Vec3 SafeNormalize(const Vec3& v) {
  const float len = glm::length(v);
  return len > 1e-12f ? v / len : Vec3(0.0f);
}

inline float Distance(const Vec3& a, const Vec3& b) { return glm::length(a - b); }

}  // namespace ff

// Rotation conversions with the engine's axis and angle conventions.
#include "platform/math/Rotation.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace ff::Rotation {

Quat AngleAxis(float degrees, const Vec3& axis) {
  return glm::angleAxis(degrees * Mathf::Deg2Rad, SafeNormalize(axis));
}

Quat Euler(const Vec3& d) {
  return AngleAxis(d.y, Vectors::Up) * AngleAxis(d.x, Vectors::Right) * AngleAxis(d.z, Vectors::Forward);
}

namespace {
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.0f);
  if (r < 0.0f) r += 360.0f;
  if (r >= 360.0f) r -= 360.0f;
  return r;
}
}  // namespace

Vec3 ToEuler(const Quat& qin) {
  // Decompose R = Ry(yaw) * Rx(pitch) * Rz(roll) from the rotation matrix.
  const glm::mat3 m = glm::mat3_cast(glm::normalize(qin));
  // m[col][row]; element (row r, col c) = m[c][r].
  const float r12 = m[2][1];  // row 1, col 2 = -sin(pitch)
  float pitch = std::asin(Mathf::Clamp(-r12, -1.0f, 1.0f));
  float yaw = 0.0f;
  float roll = 0.0f;
  if (std::fabs(r12) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);   // r02, r22
    roll = std::atan2(m[0][1], m[1][1]);  // r10, r11
  } else {
    // Gimbal lock: fold roll into yaw.
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  return {Wrap360(pitch * Mathf::Rad2Deg), Wrap360(yaw * Mathf::Rad2Deg), Wrap360(roll * Mathf::Rad2Deg)};
}

Quat LookRotation(const Vec3& forwardIn, const Vec3& upIn) {
  Vec3 f = SafeNormalize(forwardIn);
  if (glm::length(f) < 0.5f) return Identity();
  Vec3 r = glm::cross(upIn, f);
  if (glm::length(r) < 1e-6f) {
    // Forward parallel to up: pick any right-angled up.
    r = glm::cross(std::fabs(f.y) < 0.9f ? Vectors::Up : Vectors::Forward, f);
  }
  r = glm::normalize(r);
  const Vec3 u = glm::cross(f, r);
  glm::mat3 m;
  m[0] = r;
  m[1] = u;
  m[2] = f;
  return glm::normalize(glm::quat_cast(m));
}

Quat Lerp(const Quat& a, const Quat& b, float t) {
  t = Mathf::Clamp01(t);
  Quat bb = glm::dot(a, b) < 0.0f ? -b : b;
  Quat r(a.w + (bb.w - a.w) * t, a.x + (bb.x - a.x) * t, a.y + (bb.y - a.y) * t, a.z + (bb.z - a.z) * t);
  return Normalize(r);
}

Quat Slerp(const Quat& a, const Quat& b, float t) { return glm::slerp(a, b, Mathf::Clamp01(t)); }

float Angle(const Quat& a, const Quat& b) {
  const float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return d > 1.0f - 1e-6f ? 0.0f : 2.0f * std::acos(Mathf::Clamp(d, 0.0f, 1.0f)) * Mathf::Rad2Deg;
}

float Heading(const Vec3& p, const Vec3& t) {
  return std::fmod(360.0f + std::atan2(t.x - p.x, t.z - p.z) * Mathf::Rad2Deg, 360.0f);
}

Quat Normalize(const Quat& q) {
  const float len = std::sqrt(glm::dot(q, q));
  return len > 1e-12f ? Quat(q.w / len, q.x / len, q.y / len, q.z / len) : Identity();
}

}  // namespace ff::Rotation

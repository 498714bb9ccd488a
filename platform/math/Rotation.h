// Rotations of the engine (unit quaternions) and the conversions the game relies on.
// Space: y up; headings about y with 0 along +z and 90 along +x; Euler angles in degrees, applied
// roll (z), then pitch (x), then yaw (y).
#pragma once

#include <glm/gtc/quaternion.hpp>

#include "platform/math/Vector.h"

namespace ff {

using Quat = glm::quat;

namespace Rotation {

inline Quat Identity() { return Quat(1.0f, 0.0f, 0.0f, 0.0f); }

// Rotation of `degrees` about `axis` (right-handed about the axis; about +y this turns +z towards +x).
Quat AngleAxis(float degrees, const Vec3& axis);

// Euler angles in degrees (pitch x, yaw y, roll z) to a rotation: yaw * pitch * roll.
Quat Euler(const Vec3& degrees);
inline Quat Euler(float x, float y, float z) { return Euler(Vec3(x, y, z)); }

// The Euler angles of a rotation, each in [0, 360).
Vec3 ToEuler(const Quat& q);

// Rotation whose forward (+z) points along `forward` and whose up is as close to `up` as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vectors::Up);

// Normalised linear interpolation with t clamped to [0, 1].
Quat Lerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);

// Angle in degrees between two rotations.
float Angle(const Quat& a, const Quat& b);

// Heading in degrees [0, 360) from position p to target t: 0 along +z, 90 along +x.
float Heading(const Vec3& p, const Vec3& t);

Quat Normalize(const Quat& q);

}  // namespace Rotation
}  // namespace ff

// The value a tween animates, packed into four doubles so one record type serves floats, screen
// points, vectors, colours, integers and rotations. Integers keep full precision in a double.
#pragma once

#include <climits>
#include <type_traits>

#include "platform/math/Color.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/tween/TweenKind.h"

namespace ff {

// Packs a typed value into four double channels and unpacks it again. Of fills the channels from
// the first one up and leaves the rest zero, As reads them back in the same order, and KindOf
// picks the matching TweenKind at compile time. The record doesn't store its own type, so whoever
// unpacks it must use the T it was packed with or carry the kind alongside.
struct TweenValue {
  double c[4] = {0.0, 0.0, 0.0, 0.0};

  static TweenValue Of(float v) { return {{v, 0.0, 0.0, 0.0}}; }
  static TweenValue Of(int v) { return {{static_cast<double>(v), 0.0, 0.0, 0.0}}; }
  static TweenValue Of(const Vec2& v) { return {{v.x, v.y, 0.0, 0.0}}; }
  static TweenValue Of(const Vec3& v) { return {{v.x, v.y, v.z, 0.0}}; }
  static TweenValue Of(const Color& v) { return {{v.r, v.g, v.b, v.a}}; }
  // The real part goes first. As<Quat> passes c[0] to c[3] to the constructor in this same order,
  // so changing one side alone would scramble rotations.
  static TweenValue Of(const Quat& q) { return {{q.w, q.x, q.y, q.z}}; }

  // As<int> truncates toward zero rather than rounding: 2.9 gives 2 and -2.9 gives -2. Any
  // rounding has to happen before the value gets here.
  template <class T>
  T As() const {
    if constexpr (std::is_same_v<T, float>) {
      return static_cast<float>(c[0]);
    } else if constexpr (std::is_same_v<T, int>) {
      // Clamped: a counter driven past the int range must not overflow the conversion.
      return c[0] <= -2147483648.0 ? INT_MIN : (c[0] >= 2147483647.0 ? INT_MAX : static_cast<int>(c[0]));
    } else if constexpr (std::is_same_v<T, Vec2>) {
      return Vec2(static_cast<float>(c[0]), static_cast<float>(c[1]));
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return Vec3(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]));
    } else if constexpr (std::is_same_v<T, Color>) {
      return Color(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                   static_cast<float>(c[3]));
    } else {
      // The condition depends on T, so it fires only when an unsupported type is instantiated. A
      // new type needs its own branch above this one, plus an Of overload and a branch in KindOf.
      static_assert(std::is_same_v<T, Quat>, "tweens animate float, int, Vec2, Vec3, Color or Quat");
      return Quat(static_cast<float>(c[0]), static_cast<float>(c[1]), static_cast<float>(c[2]),
                  static_cast<float>(c[3]));
    }
  }

  template <class T>
  static constexpr TweenKind KindOf() {
    if constexpr (std::is_same_v<T, float>) {
      return TweenKind::Float;
    } else if constexpr (std::is_same_v<T, int>) {
      return TweenKind::Int;
    } else if constexpr (std::is_same_v<T, Vec2>) {
      return TweenKind::Vector2;
    } else if constexpr (std::is_same_v<T, Vec3>) {
      return TweenKind::Vector3;
    } else if constexpr (std::is_same_v<T, Color>) {
      return TweenKind::Color;
    } else {
      static_assert(std::is_same_v<T, Quat>, "tweens animate float, int, Vec2, Vec3, Color or Quat");
      return TweenKind::Rotation;
    }
  }
};

}  // namespace ff

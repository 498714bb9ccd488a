// How the four numbers of a tween's value are interpolated.
#pragma once

namespace ff {

enum class TweenKind {
  Float,     // one component
  Vector2,   // two components
  Vector3,   // three components
  Color,     // four components, r g b a
  Int,       // one component, rounded half to even when applied
  Rotation,  // a unit quaternion (w x y z), spherical interpolation
};

}  // namespace ff

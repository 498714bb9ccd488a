// A 2D affine map (rotation, scale, translation) from an interface element's own units to screen
// pixels. Kept separate from Mat4 because layout and hit tests run for every element every frame.
#pragma once

#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace ff {

struct Affine2D {
  // x' = a x + c y + tx, y' = b x + d y + ty
  float a = 1.0f, b = 0.0f, c = 0.0f, d = 1.0f, tx = 0.0f, ty = 0.0f;

  static Affine2D Scale(float s) { return {s, 0.0f, 0.0f, s, 0.0f, 0.0f}; }
  // The object's local pose seen from the front: any tilt out of the screen plane shows as the
  // foreshortening of the projected axes, so a half-turned element hit-tests as thin as it looks.
  static Affine2D FromLocal(const Vec3& position, const Quat& rotation, const Vec3& scale) {
    const Vec3 x = rotation * Vec3(scale.x, 0.0f, 0.0f);
    const Vec3 y = rotation * Vec3(0.0f, scale.y, 0.0f);
    return {x.x, x.y, y.x, y.y, position.x, position.y};
  }

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  friend Affine2D operator*(const Affine2D& m, const Affine2D& n) {
    return {m.a * n.a + m.c * n.b, m.b * n.a + m.d * n.b, m.a * n.c + m.c * n.d,
            m.b * n.c + m.d * n.d, m.a * n.tx + m.c * n.ty + m.tx, m.b * n.tx + m.d * n.ty + m.ty};
  }
  float Determinant() const { return a * d - b * c; }
  // False for a collapsed map (an element scaled to zero), which nothing can hit.
  bool Invert(Affine2D& out) const {
    const float det = Determinant();
    if (det > -1e-12f && det < 1e-12f) return false;
    const float inv = 1.0f / det;
    out.a = d * inv;
    out.b = -b * inv;
    out.c = -c * inv;
    out.d = a * inv;
    out.tx = -(out.a * tx + out.c * ty);
    out.ty = -(out.b * tx + out.d * ty);
    return true;
  }
};

}  // namespace ff

// RGBA colour with float channels in [0, 1] (values above 1 are allowed for bright effects).
#pragma once

namespace ff {

// A plain value type, opaque black by default, whose arithmetic operators return new colours and
// treat alpha like the other channels. They do not clamp, so a sum or product can leave [0, 1].
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Red() { return {1, 0, 0, 1}; }
  static constexpr Color Green() { return {0, 1, 0, 1}; }
  static constexpr Color Blue() { return {0, 0, 1, 1}; }
  static constexpr Color Yellow() { return {1, 0.92156863f, 0.015686275f, 1}; }

  constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }

  // Channel-wise interpolation, t clamped to [0, 1].
  static Color Lerp(const Color& a, const Color& b, float t);

  // Exact float comparison per channel, so colours that differ only by rounding are unequal.
  friend constexpr bool operator==(const Color&, const Color&) = default;
  // Alpha scales too: White() * 0.5f has alpha 0.5, and WithAlpha can set it back.
  friend constexpr Color operator*(const Color& c, float s) { return {c.r * s, c.g * s, c.b * s, c.a * s}; }
  friend constexpr Color operator*(const Color& x, const Color& y) {
    return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a};
  }
  friend constexpr Color operator+(const Color& x, const Color& y) {
    return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
  }
};

}  // namespace ff

// A tiny anti-aliased painter for the sprite generator: shapes are signed distance functions, so every
// edge gets one pixel of soft coverage and the sprites stay crisp when the interface scales them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace ff::sprites {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 1;
};

class Canvas2D {
 public:
  // Signed distance to the shape in pixels, negative inside. It must not overstate the distance
  // outside (a true distance, or less): Fill and Erase skip blocks of pixels whose centre is far
  // enough outside.
  using Distance = std::function<float(float x, float y)>;

  Canvas2D(int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }

  // Paints `colour` over the shape with "over" compositing; y grows upwards like the interface.
  void Fill(const Distance& shape, Rgba colour);
  // Cuts the shape out again (alpha only), for holes such as eye sockets or a key's bow.
  void Erase(const Distance& shape);

  // The picture as 8-bit straight-alpha RGBA, the bytes a PNG of it holds: rows top-down as PNG
  // stores them, or bottom-up as a sprite keeps them.
  enum class Rows { TopDown, BottomUp };
  std::vector<unsigned char> Rgba8(Rows rows) const;
  // Writes a PNG (rows top-down, as PNG stores them); false when the file cannot be written.
  bool Save(const std::string& path) const;

  // --- shapes
  static Distance Circle(float cx, float cy, float r);
  static Distance RoundedBox(float cx, float cy, float halfW, float halfH, float radius);
  static Distance Segment(float ax, float ay, float bx, float by, float halfWidth);
  static Distance Ring(float cx, float cy, float r, float halfWidth);
  static Distance Triangle(float ax, float ay, float bx, float by, float cx, float cy);
  static Distance Union(Distance a, Distance b);

 private:
  int width_, height_;
  std::vector<float> px_;  // premultiplied RGBA, rows bottom-up
};

}  // namespace ff::sprites

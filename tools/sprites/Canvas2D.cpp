// The sprite generator's painter: coverage from signed distances, premultiplied compositing.
#include "tools/sprites/Canvas2D.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
// Static: a program that links this beside platform/gfx/PngWriter gets two private copies, not a clash.
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ff::sprites {

Canvas2D::Canvas2D(int width, int height)
    : width_(width), height_(height), px_(static_cast<std::size_t>(width) * height * 4, 0.0f) {}

namespace {
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Shapes are distances: no pixel centre of a Tile x Tile block lies further than TileReach from the
// block's centre, so a block whose centre is more than TileReach + 0.5 outside the shape has no
// coverage anywhere and is skipped with one evaluation instead of Tile x Tile. A sprite is a few
// small shapes on a large canvas, so most of each pass is skipped: start-up on the web makes them.
constexpr int Tile = 8;
constexpr float TileReach = 4.95f;  // (Tile - 1) / 2 * sqrt(2), rounded up

template <class Pixel>
void EachCoveredPixel(int width, int height, const Canvas2D::Distance& shape, Pixel pixel) {
  for (int ty = 0; ty < height; ty += Tile) {
    for (int tx = 0; tx < width; tx += Tile) {
      const int w = std::min(Tile, width - tx), h = std::min(Tile, height - ty);
      const float cx = static_cast<float>(tx) + static_cast<float>(w) * 0.5f;
      const float cy = static_cast<float>(ty) + static_cast<float>(h) * 0.5f;
      if (shape(cx, cy) > TileReach + 0.5f + 0.01f) continue;
      for (int y = ty; y < ty + h; ++y) {
        for (int x = tx; x < tx + w; ++x) {
          const float cov = Coverage(shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
          if (cov > 0.0f) pixel(x, y, cov);
        }
      }
    }
  }
}
}  // namespace

void Canvas2D::Fill(const Distance& shape, Rgba c) {
  EachCoveredPixel(width_, height_, shape, [&](int x, int y, float coverage) {
    const float cov = coverage * c.a;
    if (cov <= 0.0f) return;
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    p[0] = c.r * cov + p[0] * (1.0f - cov);
    p[1] = c.g * cov + p[1] * (1.0f - cov);
    p[2] = c.b * cov + p[2] * (1.0f - cov);
    p[3] = cov + p[3] * (1.0f - cov);
  });
}

void Canvas2D::Erase(const Distance& shape) {
  EachCoveredPixel(width_, height_, shape, [&](int x, int y, float coverage) {
    float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
    for (int k = 0; k < 4; ++k) p[k] *= 1.0f - coverage;
  });
}

std::vector<unsigned char> Canvas2D::Rgba8(Rows rows) const {
  std::vector<unsigned char> out(static_cast<std::size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const int row = rows == Rows::TopDown ? height_ - 1 - y : y;
    for (int x = 0; x < width_; ++x) {
      const float* p = &px_[(static_cast<std::size_t>(y) * width_ + x) * 4];
      unsigned char* o = &out[(static_cast<std::size_t>(row) * width_ + x) * 4];
      const float a = p[3];
      for (int k = 0; k < 3; ++k) {
        const float straight = a > 1e-6f ? p[k] / a : 0.0f;
        o[k] = static_cast<unsigned char>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
      }
      o[3] = static_cast<unsigned char>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
  }
  return out;
}

bool Canvas2D::Save(const std::string& path) const {
  const std::vector<unsigned char> out = Rgba8(Rows::TopDown);
  return stbi_write_png(path.c_str(), width_, height_, 4, out.data(), width_ * 4) != 0;
}

Canvas2D::Distance Canvas2D::Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}

Canvas2D::Distance Canvas2D::RoundedBox(float cx, float cy, float hw, float hh, float radius) {
  return [=](float x, float y) {
    const float qx = std::fabs(x - cx) - hw + radius;
    const float qy = std::fabs(y - cy) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Canvas2D::Distance Canvas2D::Segment(float ax, float ay, float bx, float by, float halfWidth) {
  return [=](float x, float y) {
    const float px = x - ax, py = y - ay, dx = bx - ax, dy = by - ay;
    const float len2 = dx * dx + dy * dy;
    const float t = len2 > 0.0f ? std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(px - dx * t, py - dy * t) - halfWidth;
  };
}

Canvas2D::Distance Canvas2D::Ring(float cx, float cy, float r, float halfWidth) {
  return [=](float x, float y) { return std::fabs(std::hypot(x - cx, y - cy) - r) - halfWidth; };
}

Canvas2D::Distance Canvas2D::Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
  // Distance to the nearest edge, negative inside (the winding decides which side is inside).
  return [=](float x, float y) {
    auto edge = [&](float x0, float y0, float x1, float y1) {
      const float px = x - x0, py = y - y0, dx = x1 - x0, dy = y1 - y0;
      const float len2 = dx * dx + dy * dy;
      const float t = std::clamp((px * dx + py * dy) / len2, 0.0f, 1.0f);
      return std::hypot(px - dx * t, py - dy * t);
    };
    const float d = std::min({edge(ax, ay, bx, by), edge(bx, by, cx, cy), edge(cx, cy, ax, ay)});
    auto side = [&](float x0, float y0, float x1, float y1) { return (x1 - x0) * (y - y0) - (y1 - y0) * (x - x0); };
    const float s0 = side(ax, ay, bx, by), s1 = side(bx, by, cx, cy), s2 = side(cx, cy, ax, ay);
    const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    return inside ? -d : d;
  };
}

Canvas2D::Distance Canvas2D::Union(Distance a, Distance b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

}  // namespace ff::sprites

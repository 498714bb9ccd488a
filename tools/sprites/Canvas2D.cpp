// The sprite generator's painter: coverage from signed distances, premultiplied compositing.
#include "tools/sprites/Canvas2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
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

namespace {

// A byte at a time through a table: the stored image data of every sprite passes through here, at
// start-up on the web.
std::uint32_t Crc32(const unsigned char* p, std::size_t n, std::uint32_t crc = 0) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t i = 0; i < 256; ++i) {
      std::uint32_t c = i;
      for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
      t[i] = c;
    }
    return t;
  }();
  crc = ~crc;
  for (std::size_t i = 0; i < n; ++i) crc = (crc >> 8) ^ table[(crc ^ p[i]) & 0xffu];
  return ~crc;
}

void Put32(std::vector<unsigned char>& v, std::uint32_t x) {
  for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<unsigned char>(x >> s));
}

void Chunk(std::vector<unsigned char>& png, const char* type, const std::vector<unsigned char>& data) {
  Put32(png, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), data.begin(), data.end());
  Put32(png, Crc32(&png[start], png.size() - start));
}

// A PNG whose image data is stored, not compressed: no encoder's search to pay for, and a decoder
// reads it as fast. For sprites made and read back in the same run.
bool WriteStoredPng(const std::string& path, int width, int height, const std::vector<unsigned char>& rgba) {
  std::vector<unsigned char> raw;
  raw.reserve(static_cast<std::size_t>(height) * (width * 4 + 1));
  for (int y = 0; y < height; ++y) {
    raw.push_back(0);  // filter: none
    const auto row = rgba.begin() + static_cast<std::ptrdiff_t>(y) * width * 4;
    raw.insert(raw.end(), row, row + width * 4);
  }
  std::vector<unsigned char> z = {0x78, 0x01};
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521u;
    b = (b + a) % 65521u;
  }
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t n = std::min<std::size_t>(65535, raw.size() - at);
    z.push_back(at + n >= raw.size() ? 1 : 0);
    z.push_back(static_cast<unsigned char>(n & 0xff));
    z.push_back(static_cast<unsigned char>(n >> 8));
    z.push_back(static_cast<unsigned char>(~n & 0xff));
    z.push_back(static_cast<unsigned char>((~n >> 8) & 0xff));
    z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(at), raw.begin() + static_cast<std::ptrdiff_t>(at + n));
    if (n == 0) break;
  }
  Put32(z, (b << 16) | a);
  std::vector<unsigned char> header;
  Put32(header, static_cast<std::uint32_t>(width));
  Put32(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 6, 0, 0, 0});  // 8-bit RGBA, not interlaced
  std::vector<unsigned char> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", z);
  Chunk(png, "IEND", {});
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  const bool written = f && std::fwrite(png.data(), 1, png.size(), f.get()) == png.size();
  return written && std::fclose(f.release()) == 0;
}

}  // namespace

bool Canvas2D::Save(const std::string& path, Encoding encoding) const {
  std::vector<unsigned char> out(static_cast<std::size_t>(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const int row = height_ - 1 - y;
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
  if (encoding == Encoding::Stored) return WriteStoredPng(path, width_, height_, out);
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

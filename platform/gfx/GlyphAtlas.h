// The interface font's glyphs rasterised once into one texture: printable ASCII and Latin-1 at a
// size large enough for the biggest labels, scaled down for smaller text. A code point outside the
// atlas draws as '?' so a missing glyph is visible rather than silently dropped.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/gfx/GlHeaders.h"
#include "platform/math/Vector.h"

namespace ff {

class Font;

class GlyphAtlas {
 public:
  static constexpr float BakeSize = 56.0f;  // em height in pixels of the baked glyphs
  static constexpr int Width = 1024;
  static constexpr int Height = 1024;  // of the packing area; the texture keeps the rows in use

  // A glyph's quad for an em of `size` with its baseline origin at `origin` (y up), and its texture
  // coordinates.
  struct Quad {
    Vec2 min{0.0f}, max{0.0f};
    Vec2 uvMin{0.0f}, uvMax{0.0f};
    bool visible = false;
  };

  // Rasterises on the CPU only; Upload() makes the texture (needs a current context).
  explicit GlyphAtlas(const Font& font);
  ~GlyphAtlas();
  GlyphAtlas(const GlyphAtlas&) = delete;
  GlyphAtlas& operator=(const GlyphAtlas&) = delete;

  void Upload();
  GLuint texture() const { return texture_; }
  Quad Place(std::uint32_t codepoint, Vec2 origin, float size) const;

 private:
  struct Baked {
    float x0, y0, x1, y1;      // pixel offsets from the origin at BakeSize, y down
    float u0, v0, u1, v1;
  };
  const Baked* Find(std::uint32_t codepoint) const;

  std::vector<std::uint8_t> coverage_;
  std::vector<Baked> ascii_;   // 32 to 126
  std::vector<Baked> latin1_;  // 160 to 255
  GLuint texture_ = 0;
  int height_ = Height;
};

}  // namespace ff

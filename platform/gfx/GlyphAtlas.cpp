// Glyph rasterisation with stb_truetype's packer; the implementation itself lives in the interface
// toolkit's font, which measures with the same library.
#include "platform/gfx/GlyphAtlas.h"

#include <algorithm>
#include <stdexcept>

#include <stb/stb_truetype.h>

#include "platform/ui/Font.h"

namespace ff {

namespace {
void PackRange(stbtt_pack_context& pc, const unsigned char* data, int first, int count, std::vector<stbtt_packedchar>& out) {
  out.resize(static_cast<std::size_t>(count));
  if (stbtt_PackFontRange(&pc, data, 0, STBTT_POINT_SIZE(GlyphAtlas::BakeSize), first, count, out.data()) == 0) {
    throw std::runtime_error("the interface font's glyphs do not fit the atlas");
  }
}
}  // namespace

GlyphAtlas::GlyphAtlas(const Font& font) : coverage_(static_cast<std::size_t>(Width) * Height, 0) {
  const auto* data = reinterpret_cast<const unsigned char*>(font.bytes().data());
  stbtt_pack_context pc;
  if (stbtt_PackBegin(&pc, coverage_.data(), Width, Height, 0, 2, nullptr) == 0) {
    throw std::runtime_error("the glyph atlas cannot be started");
  }
  stbtt_PackSetOversampling(&pc, 1, 1);
  std::vector<stbtt_packedchar> a, l;
  PackRange(pc, data, 32, 95, a);
  PackRange(pc, data, 160, 96, l);
  stbtt_PackEnd(&pc);
  // The packer fills rows from the top; the texture keeps only the rows it used (under half of the
  // packing area at this size), and its texture coordinates are taken against that height.
  int used = 1;
  for (const auto* range : {&a, &l}) {
    for (const stbtt_packedchar& c : *range) used = std::max(used, static_cast<int>(c.y1) + 1);
  }
  height_ = std::min(Height, (used + 3) / 4 * 4);
  coverage_.resize(static_cast<std::size_t>(Width) * static_cast<std::size_t>(height_));
  coverage_.shrink_to_fit();
  auto convert = [this](const std::vector<stbtt_packedchar>& in, std::vector<Baked>& out) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      stbtt_aligned_quad q;
      float x = 0.0f, y = 0.0f;
      stbtt_GetPackedQuad(in.data(), Width, height_, static_cast<int>(i), &x, &y, &q, 0);
      out.push_back({q.x0, q.y0, q.x1, q.y1, q.s0, q.t0, q.s1, q.t1});
    }
  };
  convert(a, ascii_);
  convert(l, latin1_);
}

GlyphAtlas::~GlyphAtlas() {
  if (texture_ != 0) glDeleteTextures(1, &texture_);
}

void GlyphAtlas::Upload() {
  if (texture_ != 0) return;
  // White with the coverage as alpha, so text and images share one shader. Luminance-alpha samples
  // as (1, 1, 1, a) like the RGBA it replaces at half the bytes, here and under WebGL2 alike (which
  // has no texture swizzle for a one-channel texture).
  std::vector<std::uint8_t> la(coverage_.size() * 2, 255);
  for (std::size_t i = 0; i < coverage_.size(); ++i) la[i * 2 + 1] = coverage_[i];
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, Width, height_, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The driver has its own copy now; the placements are all that is needed from here on.
  std::vector<std::uint8_t>().swap(coverage_);
}

const GlyphAtlas::Baked* GlyphAtlas::Find(std::uint32_t cp) const {
  if (cp >= 32 && cp <= 126) return &ascii_[cp - 32];
  if (cp >= 160 && cp <= 255) return &latin1_[cp - 160];
  return nullptr;
}

GlyphAtlas::Quad GlyphAtlas::Place(std::uint32_t codepoint, Vec2 origin, float size) const {
  const Baked* b = Find(codepoint);
  if (b == nullptr) b = Find('?');
  Quad q;
  if (b->x1 <= b->x0 || b->y1 <= b->y0) return q;  // a space
  const float k = size / BakeSize;
  q.min = Vec2(origin.x + b->x0 * k, origin.y - b->y1 * k);
  q.max = Vec2(origin.x + b->x1 * k, origin.y - b->y0 * k);
  // Texture rows run top-down while y runs up: the quad's bottom takes the glyph's bottom row.
  q.uvMin = Vec2(b->u0, b->v1);
  q.uvMax = Vec2(b->u1, b->v0);
  q.visible = true;
  return q;
}

}  // namespace ff

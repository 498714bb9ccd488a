// TrueType metrics through stb_truetype; the one translation unit with its implementation.
#include "platform/ui/Font.h"

#include <cstdlib>
#include <utility>

#include "platform/assets/ContentError.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/core/FileBytes.h"

#define STB_TRUETYPE_IMPLEMENTATION
#include <stb/stb_truetype.h>

namespace ff {

// Checks TrueType bytes, reads their metrics in the font's design units and scales them to the
// requested size on each query. FromFile reads the bytes and passes them to FromBytes, which runs
// the constructor. Advances and kerning are looked up through stb_truetype once and then cached,
// even from const methods, so threads sharing a font must synchronise their measuring.
struct Font::Info {
  stbtt_fontinfo font{};
};

Font::Font(std::string bytes, std::string name)
    : bytes_(std::move(bytes)), name_(std::move(name)), info_(std::make_unique<Info>()) {
  // stb_truetype keeps this pointer instead of copying the data, so bytes_ must stay unchanged for
  // as long as info_ is used.
  const auto* data = reinterpret_cast<const unsigned char*>(bytes_.data());
  // Data under 12 bytes is not passed to stb_truetype; the -1 sends it to the same error as an
  // unrecognised font.
  const int offset = bytes_.size() >= 12 ? stbtt_GetFontOffsetForIndex(data, 0) : -1;
  if (offset < 0 || stbtt_InitFont(&info_->font, data, offset) == 0) {
    throw ContentError(name_, "", "a TrueType font");
  }
  int ascent = 0, descent = 0, gap = 0;
  stbtt_GetFontVMetrics(&info_->font, &ascent, &descent, &gap);
  ascent_ = static_cast<float>(ascent);
  descent_ = static_cast<float>(descent);
  lineGap_ = static_cast<float>(gap);
  // Scale for a 1-unit em, inverted: the font's design units per em.
  unitsPerEm_ = 1.0f / stbtt_ScaleForMappingEmToPixels(&info_->font, 1.0f);
  asciiAdvance_.resize(128);
  for (std::uint32_t c = 0; c < 128; ++c) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(c), &advance, &bearing);
    asciiAdvance_[c] = advance;
  }
}

// Defined here because unique_ptr needs the complete Info type to delete it.
Font::~Font() = default;

std::shared_ptr<const Font> Font::FromFile(const std::string& path) {
  std::string bytes;
  if (!FileBytes::Read(path, bytes)) throw FileNotFoundError("font " + path + " could not be read");
  return FromBytes(std::move(bytes), path);
}

std::shared_ptr<const Font> Font::FromBytes(std::string bytes, std::string name) {
  // make_shared cannot reach the private constructor.
  return std::shared_ptr<const Font>(new Font(std::move(bytes), std::move(name)));
}

std::string Font::DefaultPath() {
  // An empty variable counts as unset.
  if (const char* env = std::getenv("FF_FONT"); env != nullptr && *env != '\0') return env;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

int Font::AdvanceUnits(std::uint32_t codepoint) const {
  if (codepoint < 128) return asciiAdvance_[codepoint];
  const auto it = advances_.find(codepoint);
  if (it != advances_.end()) return it->second;
  int advance = 0, bearing = 0;
  stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(codepoint), &advance, &bearing);
  advances_.emplace(codepoint, advance);
  return advance;
}

float Font::Advance(std::uint32_t codepoint, float size) const {
  // An advance of 1024 units in a 2048-unit em at size 40 gives 20.
  return static_cast<float>(AdvanceUnits(codepoint)) * size / unitsPerEm_;
}

float Font::Kerning(std::uint32_t left, std::uint32_t right, float size) const {
  // The left codepoint fills the high 32 bits, so "AV" and "VA" get separate entries.
  const std::uint64_t key = (static_cast<std::uint64_t>(left) << 32) | right;
  auto it = kerning_.find(key);
  if (it == kerning_.end()) {
    const int k = stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(left), static_cast<int>(right));
    // Zero is stored too, so pairs without kerning are not looked up again.
    it = kerning_.emplace(key, k).first;
  }
  return static_cast<float>(it->second) * size / unitsPerEm_;
}

bool Font::HasGlyph(std::uint32_t codepoint) const {
  // Glyph 0 is the font's missing-glyph entry.
  return stbtt_FindGlyphIndex(&info_->font, static_cast<int>(codepoint)) != 0;
}

}  // namespace ff

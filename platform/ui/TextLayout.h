// Places the glyphs of a text's runs in a box: lines split at '\n' (no automatic wrapping), each line
// as tall as its largest run, lines aligned as the label asks. Units are the caller's: canvas units
// for screen labels, world units for world labels. The renderer draws `glyphs()` as they are.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"

namespace ff {

class Font;

class TextLayout {
 public:
  struct Glyph {
    std::uint32_t codepoint = 0;
    Vec2 origin{0.0f};  // on the baseline, at the glyph's left edge
    float size = 0.0f;
  };

  // `box` is the label's rectangle; a box of zero size places the text around its corner point by
  // the alignment (how world labels are centred on their object).
  static TextLayout Build(const Font& font, const std::vector<RichText::Run>& runs, TextAlignment alignment,
                          const Rect& box);
  // The width of the widest line and the sum of the line heights.
  static Vec2 Measure(const Font& font, const std::vector<RichText::Run>& runs);
  // Code points of UTF-8 text; a broken sequence becomes U+FFFD instead of being dropped or misread.
  static std::vector<std::uint32_t> DecodeUtf8(std::string_view text);

  const std::vector<Glyph>& glyphs() const { return glyphs_; }
  // The text's own extent inside the box (lines' widths and heights as placed).
  const Rect& bounds() const { return bounds_; }
  int lineCount() const { return lineCount_; }

 private:
  struct Line {
    std::vector<Glyph> glyphs;  // origins relative to the line's left end and baseline
    float width = 0.0f;
    float ascent = 0.0f;
    float height = 0.0f;
  };
  static std::vector<Line> Lines(const Font& font, const std::vector<RichText::Run>& runs);

  std::vector<Glyph> glyphs_;
  Rect bounds_;
  int lineCount_ = 0;
};

}  // namespace ff

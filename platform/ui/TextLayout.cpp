// Line breaking at '\n', advances with kerning, and alignment in the box.
#include "platform/ui/TextLayout.h"

#include <algorithm>

#include "platform/ui/Font.h"

namespace ff {

// Turns sized runs into positioned glyphs in two stages. Lines decodes the runs and gathers
// glyphs, widths and heights, with each line starting at x 0; Build then shifts those lines into
// the box by the alignment. Measure sums the same lines without placing them, so its size agrees
// with what Build lays out. Vertical positions grow upward, so Build starts at the block's top and
// steps down by each line's height.
std::vector<std::uint32_t> TextLayout::DecodeUtf8(std::string_view text) {
  constexpr std::uint32_t Replacement = 0xFFFD;
  std::vector<std::uint32_t> out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    int extra = 0;
    std::uint32_t cp = 0;
    if (b0 < 0x80) {
      out.push_back(b0);
      ++i;
      continue;
    } else if ((b0 & 0xE0) == 0xC0) {
      extra = 1;
      cp = b0 & 0x1Fu;
    } else if ((b0 & 0xF0) == 0xE0) {
      extra = 2;
      cp = b0 & 0x0Fu;
    } else if ((b0 & 0xF8) == 0xF0) {
      extra = 3;
      cp = b0 & 0x07u;
    } else {
      out.push_back(Replacement);
      ++i;
      continue;
    }
    bool ok = true;
    std::size_t j = 1;
    for (; ok && j <= static_cast<std::size_t>(extra); ++j) {
      if (i + j >= text.size()) {
        ok = false;
        break;
      }
      const auto b = static_cast<unsigned char>(text[i + j]);
      if ((b & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (b & 0x3Fu);
    }
    // Overlong forms, surrogates and values past U+10FFFF are as broken as a cut-off sequence.
    static constexpr std::uint32_t Min[4] = {0, 0x80, 0x800, 0x10000};
    if (!ok || cp < Min[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
      out.push_back(Replacement);
      // A complete but invalid sequence is skipped whole. A cut-off one skips only the bytes that
      // fitted, so the byte that broke it is decoded afresh: E2 82 41 gives one replacement, then
      // "A".
      i += std::max<std::size_t>(1, ok ? static_cast<std::size_t>(extra) + 1 : j);
      continue;
    }
    out.push_back(cp);
    i += static_cast<std::size_t>(extra) + 1;
  }
  return out;
}

std::vector<TextLayout::Line> TextLayout::Lines(const Font& font, const std::vector<RichText::Run>& runs) {
  // One line exists from the start, so lines.back() is valid and empty text still counts as one
  // line, of zero height.
  std::vector<Line> lines(1);
  std::uint32_t previous = 0;
  auto grow = [&](Line& line, float size) {
    line.ascent = std::max(line.ascent, font.Ascent(size));
    line.height = std::max(line.height, font.LineHeight(size));
  };
  for (const RichText::Run& run : runs) {
    // Done before any glyph, so a line without glyphs still takes its height from the run.
    grow(lines.back(), run.size);
    for (std::uint32_t cp : DecodeUtf8(run.text)) {
      if (cp == '\n') {
        lines.emplace_back();
        grow(lines.back(), run.size);
        // Zero marks a line start, where no kerning applies. Between runs the value is kept, so a
        // pair split by a size change is kerned at the later run's size.
        previous = 0;
        continue;
      }
      Line& line = lines.back();
      if (previous != 0) line.width += font.Kerning(previous, cp, run.size);
      line.glyphs.push_back({cp, Vec2(line.width, 0.0f), run.size});
      line.width += font.Advance(cp, run.size);
      previous = cp;
    }
  }
  return lines;
}

Vec2 TextLayout::Measure(const Font& font, const std::vector<RichText::Run>& runs) {
  Vec2 size(0.0f);
  for (const Line& line : Lines(font, runs)) {
    size.x = std::max(size.x, line.width);
    size.y += line.height;
  }
  return size;
}

TextLayout TextLayout::Build(const Font& font, const std::vector<RichText::Run>& runs, TextAlignment alignment,
                             const Rect& box) {
  TextLayout layout;
  std::vector<Line> lines = Lines(font, runs);
  float height = 0.0f, width = 0.0f;
  for (const Line& l : lines) {
    height += l.height;
    width = std::max(width, l.width);
  }
  const int a = static_cast<int>(alignment);
  // Relies on the enum's order, three columns per row: MiddleRight is 5, so column 2 and row 1.
  const int column = a % 3;  // 0 left, 1 centre, 2 right
  const int row = a / 3;     // 0 upper, 1 middle, 2 lower
  float top = box.yMax();
  // Centres the block: in a box from 0 to 100, a text 40 high starts at 70 and ends at 30.
  if (row == 1) top = box.y + (box.height + height) * 0.5f;
  if (row == 2) top = box.y + height;
  float y = top;
  // Starts inside out, at the box's opposite edges, so that the lines' own extents narrow it.
  float minX = box.x + box.width, maxX = box.x;
  for (const Line& l : lines) {
    float x = box.x;
    if (column == 1) x = box.x + (box.width - l.width) * 0.5f;
    if (column == 2) x = box.xMax() - l.width;
    minX = std::min(minX, x);
    maxX = std::max(maxX, x + l.width);
    const float baseline = y - l.ascent;
    for (const Glyph& g : l.glyphs) layout.glyphs_.push_back({g.codepoint, Vec2(x + g.origin.x, baseline), g.size});
    y -= l.height;
  }
  if (minX > maxX) minX = maxX = box.x;
  layout.bounds_ = Rect(minX, top - height, width > 0.0f ? maxX - minX : 0.0f, height);
  layout.lineCount_ = static_cast<int>(lines.size());
  return layout;
}

}  // namespace ff

// Label runs, measuring and the cached glyph layout.
#include "platform/ui/Text.h"

#include "platform/core/Engine.h"
#include "platform/ui/Font.h"
#include "platform/ui/UiSystem.h"

namespace ff {

std::vector<RichText::Run> Text::Runs() const {
  return richText ? RichText::Parse(text, fontSize) : RichText::Plain(text, fontSize);
}

const Font& Text::font() const { return engine().Service<UiSystem>().font(); }

Vec2 Text::PreferredSize() const { return TextLayout::Measure(font(), Runs()); }

const TextLayout& Text::Layout(const Rect& box) const {
  const Font& f = font();
  Cache& c = cache_;
  if (!c.valid || c.font != &f || c.text != text || c.fontSize != fontSize || c.alignment != alignment ||
      c.richText != richText || c.shrinkToFit != shrinkToFit || !(c.box == box)) {
    c.font = &f;
    c.text = text;
    c.fontSize = fontSize;
    c.alignment = alignment;
    c.richText = richText;
    c.shrinkToFit = shrinkToFit;
    c.box = box;
    std::vector<RichText::Run> runs = Runs();
    if (shrinkToFit && box.width > 0.0f && box.height > 0.0f) {
      // Advances and line heights scale with the size, so one factor fits the widest line and the
      // lines' total height at once.
      const Vec2 natural = TextLayout::Measure(f, runs);
      float factor = 1.0f;
      if (natural.x > box.width) factor = box.width / natural.x;
      if (natural.y * factor > box.height) factor = box.height / natural.y;
      if (factor < 1.0f) {
        for (RichText::Run& r : runs) r.size *= factor;
      }
    }
    c.layout = TextLayout::Build(f, runs, alignment, box);
    c.valid = true;
  }
  return c.layout;
}

}  // namespace ff

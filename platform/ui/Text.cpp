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
      c.richText != richText || !(c.box == box)) {
    c.font = &f;
    c.text = text;
    c.fontSize = fontSize;
    c.alignment = alignment;
    c.richText = richText;
    c.box = box;
    c.layout = TextLayout::Build(f, Runs(), alignment, box);
    c.valid = true;
  }
  return c.layout;
}

}  // namespace ff

// A screen text label: text with `<size=N>` tags (see RichText), a colour, a font size in canvas
// units and an alignment inside the element's rectangle. Labels are no raycast target by default,
// so a label lying over a button never takes its press. A label that shrinks to fit draws a text too
// big for its rectangle smaller, all its runs by one factor, so that it stays inside; it never grows.
#pragma once

#include <string>
#include <vector>

#include "platform/math/Rect.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextLayout.h"

namespace ff {

class Font;

class Text : public Cloneable<Text, Graphic> {
 public:
  Text() { raycastTarget = false; }
  // The layout cache stays with the original: a copy measures its own text.
  Text(const Text& o)
      : Cloneable<Text, Graphic>(o),
        text(o.text),
        fontSize(o.fontSize),
        alignment(o.alignment),
        richText(o.richText),
        shrinkToFit(o.shrinkToFit) {}

  std::string text;
  float fontSize = 40.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;
  bool shrinkToFit = false;

  std::vector<RichText::Run> Runs() const;
  // The text's natural size in canvas units (widest line, total height).
  Vec2 PreferredSize() const;
  // Glyphs placed in the element's rectangle (its own units), shrunk to fit it when the label asks;
  // rebuilt only when something changed.
  const TextLayout& Layout(const Rect& box) const;

 private:
  const Font& font() const;

  struct Cache {
    const Font* font = nullptr;
    std::string text;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    bool richText = true;
    bool shrinkToFit = false;
    Rect box;
    bool valid = false;
    TextLayout layout;
  };
  mutable Cache cache_;
};

}  // namespace ff

// Size tags, UTF-8 decoding, and measuring and placing text with the interface font.
#include <cmath>
#include <vector>

#include "UiFixture.h"
#include "platform/assets/ContentError.h"
#include "platform/ui/Font.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextLayout.h"

namespace ff::test {
namespace {

using Runs = std::vector<RichText::Run>;

// Each text is parsed with a base size of 40, which any part outside a tag gets. Sizes nest: in
// the case with b, c and d, closing the 10 tag brings d back to 20, and closing the 20 tag brings
// e back to 40. Neighbouring runs of equal size come out as one, and a tag around nothing leaves
// no run.
TEST(RichText, ParsesSizeTags) {
  struct Case {
    const char* text;
    Runs runs;
  };
  const std::vector<Case> cases = {
      {"plain", {{"plain", 40}}},
      {"", {}},
      // the racing place as the HUD writes it
      {"<size=55>1</size><size=9> </size>st", {{"1", 55}, {" ", 9}, {"st", 40}}},
      {"a<size=20>b<size=10>c</size>d</size>e", {{"a", 40}, {"b", 20}, {"c", 10}, {"d", 20}, {"e", 40}}},
      {"<size=12.5>x</size>", {{"x", 12.5f}}},
      {"<size=30>open to the end", {{"open to the end", 30}}},
      {"<size=40>same</size> size", {{"same size", 40}}},
      {"<size=20></size>", {}},
      // malformed: shown as written
      {"stray</size>", {{"stray</size>", 40}}},
      {"<size=abc>x", {{"<size=abc>x", 40}}},
      {"<size=>x", {{"<size=>x", 40}}},
      {"<size=0>x", {{"<size=0>x", 40}}},
      {"<size=-3>x", {{"<size=-3>x", 40}}},
      {"<size=20 x", {{"<size=20 x", 40}}},
      {"<b>bold</b>", {{"<b>bold</b>", 40}}},
      {"a < b <size=20>c</size>", {{"a < b ", 40}, {"c", 20}}},
      {"<size=20>a</size></size>", {{"a", 20}, {"</size>", 40}}},
  };
  for (const Case& c : cases) EXPECT_EQ(RichText::Parse(c.text, 40.0f), c.runs) << c.text;
  // Plain takes no notice of tags: the whole text stays one run at the given size.
  EXPECT_EQ(RichText::Plain("<size=55>1</size>", 40.0f), (Runs{{"<size=55>1</size>", 40}}));
}

TEST(TextLayout, DecodesUtf8AndReplacesBrokenSequences) {
  using V = std::vector<std::uint32_t>;
  // One character each of one, two, three and four bytes.
  EXPECT_EQ(TextLayout::DecodeUtf8("A\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80"), (V{'A', 0xE9, 0x20AC, 0x1F600}));
  EXPECT_EQ(TextLayout::DecodeUtf8("\xC3"), (V{0xFFFD}));               // cut off
  // The hex escape ends at x because x is no hex digit. A letter from a to f in its place would be
  // read as part of the escape, so a changed case may need a split literal.
  EXPECT_EQ(TextLayout::DecodeUtf8("\xC3x"), (V{0xFFFD, 'x'}));         // the next character survives
  // A rejected sequence gives one replacement for all its bytes: one for the two here, and one for
  // the three of the surrogate below.
  EXPECT_EQ(TextLayout::DecodeUtf8("\xC0\xAF"), (V{0xFFFD}));           // overlong '/'
  EXPECT_EQ(TextLayout::DecodeUtf8("\xED\xA0\x80"), (V{0xFFFD}));       // surrogate
  EXPECT_EQ(TextLayout::DecodeUtf8("\xFFz"), (V{0xFFFD, 'z'}));
}

class FontTest : public ::testing::Test {
 protected:
  static const Font& font() {
    // Loaded on the first call and shared by the tests of this fixture. The static pointer keeps
    // the font alive, so the returned reference stays valid between tests.
    static const std::shared_ptr<const Font> f = Font::FromFile(Font::DefaultPath());
    return *f;
  }
};

TEST_F(FontTest, MeasuringIsStableAndScalesWithSize) {
  const Runs text{{"Great!", 40}};
  const Vec2 a = TextLayout::Measure(font(), text);
  const Vec2 b = TextLayout::Measure(font(), text);
  EXPECT_EQ(a, b);
  EXPECT_GT(a.x, 100.0f);
  EXPECT_LT(a.x, 200.0f);  // six bold glyphs of a 40-unit em
  const Vec2 doubled = TextLayout::Measure(font(), Runs{{"Great!", 80}});
  EXPECT_NEAR(doubled.x, 2.0f * a.x, 1e-3f);
  EXPECT_NEAR(doubled.y, 2.0f * a.y, 1e-3f);
  EXPECT_NEAR(a.y, font().LineHeight(40.0f), 1e-4f);

  // A size tag only grows the part it covers; two lines are as tall as both.
  const Vec2 place = TextLayout::Measure(font(), RichText::Parse("<size=55>1</size><size=9> </size>st", 40));
  // Kerning also applies across run borders, at the size of the right-hand character: the pair of
  // 1 and space counts at 9, the pair of space and s at 40.
  EXPECT_NEAR(place.x, font().Advance('1', 55) + font().Advance(' ', 9) + font().Advance('s', 40) +
                           font().Kerning('s', 't', 40) + font().Advance('t', 40) + font().Kerning('1', ' ', 9) +
                           font().Kerning(' ', 's', 40),
              1e-3f);
  // The tallest run sets the height of a mixed line, here 55 and not 40 or 9.
  EXPECT_NEAR(place.y, font().LineHeight(55), 1e-4f);
  EXPECT_NEAR(TextLayout::Measure(font(), Runs{{"ab\ncd", 40}}).y, 2.0f * font().LineHeight(40), 1e-4f);
}

TEST_F(FontTest, AlignmentPlacesLinesInTheBox) {
  // The box is centred on the origin with y pointing up, so its edges are at -150 and 150 across
  // and at -50 and 50 in height. A line of height h at the top therefore has its lower edge at 50
  // - h.
  const Rect box(-150, -50, 300, 100);
  const Runs text{{"7x", 40}};
  const float w = TextLayout::Measure(font(), text).x;
  const float h = font().LineHeight(40);
  struct Case {
    TextAlignment alignment;
    float x, y;  // lower-left of the placed text
  };
  const std::vector<Case> cases = {
      {TextAlignment::UpperLeft, -150, 50 - h},      {TextAlignment::MiddleCenter, -w / 2, -h / 2},
      {TextAlignment::LowerRight, 150 - w, -50},     {TextAlignment::MiddleLeft, -150, -h / 2},
  };
  for (const Case& c : cases) {
    const TextLayout l = TextLayout::Build(font(), text, c.alignment, box);
    EXPECT_NEAR(l.bounds().x, c.x, 1e-3f) << static_cast<int>(c.alignment);
    EXPECT_NEAR(l.bounds().y, c.y, 1e-3f) << static_cast<int>(c.alignment);
    ASSERT_EQ(l.glyphs().size(), 2u);
    EXPECT_NEAR(l.glyphs()[0].origin.x, c.x, 1e-3f);
    // c.y + h is the top of the line, and the glyph origin lies one ascent below it.
    EXPECT_NEAR(l.glyphs()[0].origin.y, c.y + h - font().Ascent(40), 1e-3f);  // baseline
  }
}

TEST(Font, BytesThatAreNoFontAreAContentError) {
  try {
    // The second argument is the name the error must report back through file().
    Font::FromBytes("not a font at all", "Fonts/Broken.ttf");
    FAIL() << "expected a content error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "Fonts/Broken.ttf");
  }
}

TEST_F(UiTest, LabelLayoutFollowsItsText) {
  MakeCanvas(1080, 1920);
  SceneObject& o = Element("Label", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(400, 100));
  auto& label = o.AddComponent<Text>();
  label.text = "1";
  ui().Layout();
  const std::size_t before = label.Layout(Rt(o).rect()).glyphs().size();
  label.text = "<size=55>11</size><size=9> </size>th";
  // The text changed without another ui().Layout(), so the label itself has to notice it. The five
  // glyphs are two ones, the space, t and h: a space counts as a glyph too.
  EXPECT_EQ(before, 1u);
  EXPECT_EQ(label.Layout(Rt(o).rect()).glyphs().size(), 5u);
  EXPECT_EQ(ui().drawList().size(), 1u);
  EXPECT_EQ(ui().drawList()[0].text, &label);
}

// A label that shrinks to fit keeps a text that fits as it is and draws a wider or taller one smaller,
// every run by the same factor, so that the text just fills its rectangle; one that does not shrink
// lets the text run over its edges.
TEST_F(UiTest, ALabelThatShrinksToFitStaysInsideItsRectangle) {
  MakeCanvas(1080, 1920);
  struct Case {
    const char* text;
    Vec2 box;
    bool shrinks;
  };
  const Case cases[] = {
      {"1234", Vec2(400, 100), false},
      {"2147483647", Vec2(210, 96), true},
      {"<size=80>12</size>345678", Vec2(150, 96), true},
      {"1\n2\n3", Vec2(400, 100), true},
      {"", Vec2(10, 10), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    SceneObject& o = Element("Label", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), c.box);
    auto& label = o.AddComponent<Text>();
    label.text = c.text;
    label.fontSize = 56.0f;
    ui().Layout();
    const Rect box = Rt(o).rect();
    // Kept by value, so the unshrunk result is still there to compare with after the same label is
    // laid out again.
    const TextLayout natural = label.Layout(box);
    label.shrinkToFit = true;
    const TextLayout& fitted = label.Layout(box);
    EXPECT_EQ(natural.bounds().width > box.width + 0.01f || natural.bounds().height > box.height + 0.01f, c.shrinks);
    EXPECT_LE(fitted.bounds().width, box.width + 0.01f);
    EXPECT_LE(fitted.bounds().height, box.height + 0.01f);
    // Shrinking may not drop glyphs, and the index-by-index comparisons below rely on equal
    // counts.
    ASSERT_EQ(fitted.glyphs().size(), natural.glyphs().size());
    if (c.shrinks) {
      // Fills the rectangle in the direction that was too small, and every glyph by one factor.
      EXPECT_TRUE(std::abs(fitted.bounds().width - box.width) < 0.05f ||
                  std::abs(fitted.bounds().height - box.height) < 0.05f);
      // The first glyph gives the factor for all. In the tagged case it comes from the 80 run and
      // the later ones from the 56 run, so a factor of 0.5 would have to give 40 and 28.
      const float factor = fitted.glyphs()[0].size / natural.glyphs()[0].size;
      EXPECT_LT(factor, 1.0f);
      for (std::size_t i = 0; i < fitted.glyphs().size(); ++i) {
        EXPECT_NEAR(fitted.glyphs()[i].size, natural.glyphs()[i].size * factor, 1e-3f) << i;
      }
    } else {
      // Exact equality, since a text that fits must not be rescaled at all. The empty text has no
      // glyphs and passes through here without a comparison.
      for (std::size_t i = 0; i < fitted.glyphs().size(); ++i) {
        EXPECT_EQ(fitted.glyphs()[i].size, natural.glyphs()[i].size);
      }
    }
    // The flag is off by default, so a copy that left it out would go back to running over its
    // edges.
    Text copy(label);
    EXPECT_TRUE(copy.shrinkToFit);
    scene.Destroy(o);
    Frame();
  }
}

}  // namespace
}  // namespace ff::test

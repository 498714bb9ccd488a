// The canvas template's layout: on a tall phone, the reference screen and a desktop window, every
// visible element of every screen lies on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiSystem.h"

namespace ff::test {
namespace {

class LayoutFitTest : public ScreensTest, public ::testing::WithParamInterface<Vec2> {
 protected:
  // Names of the visible elements that reach outside the screen.
  std::vector<std::string> Offscreen() {
    engine.Service<UiSystem>().Layout();
    std::vector<std::string> out;
    const Vec2 screen(static_cast<float>(engine.screen().width()), static_cast<float>(engine.screen().height()));
    for (const UiDrawItem& item : engine.Service<UiSystem>().drawList()) {
      const Graphic* g = item.image != nullptr ? static_cast<const Graphic*>(item.image) : item.text;
      if (g->color.a < 0.01f) continue;
      const Rect& r = item.rect;
      for (Vec2 corner :
           {Vec2(r.xMin(), r.yMin()), Vec2(r.xMax(), r.yMax()), Vec2(r.xMin(), r.yMax()), Vec2(r.xMax(), r.yMin())}) {
        const Vec2 p = item.toScreen.Apply(corner);
        if (p.x < -0.5f || p.y < -0.5f || p.x > screen.x + 0.5f || p.y > screen.y + 0.5f) {
          out.push_back(g->gameObject().name());
          break;
        }
      }
    }
    return out;
  }
};

TEST_P(LayoutFitTest, EveryScreenFits) {
  engine.screen().SetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
  Build(4, 1234);
  StartUp();
  EXPECT_EQ(Offscreen(), std::vector<std::string>{}) << "main menu";
  Key(Key::H);
  Seconds(1.0);
  gui->UpdateRacingPos(11);
  EXPECT_EQ(Offscreen(), std::vector<std::string>{}) << "in game";
  Key(Key::J);
  Seconds(2.5);
  EXPECT_EQ(Offscreen(), std::vector<std::string>{}) << "success";
  Key(Key::G);
  Seconds(1.0);
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::FailLevel);
  Seconds(2.5);
  EXPECT_EQ(Offscreen(), std::vector<std::string>{}) << "fail";
}

INSTANTIATE_TEST_SUITE_P(Screens, LayoutFitTest, ::testing::Values(Vec2(1080, 1920), Vec2(720, 1560), Vec2(1920, 1080)),
                         [](const ::testing::TestParamInfo<Vec2>& testCase) {
                           return std::to_string(static_cast<int>(testCase.param.x)) + "x" +
                                  std::to_string(static_cast<int>(testCase.param.y));
                         });

// Phones with a notch, a home bar or a cut-out at the side: the sections keep to the safe area while
// the dimmer behind a result screen darkens every pixel, the strips outside the safe area included.
struct NotchedPhone {
  const char* name;
  int w, h;
  Rect safe;
};
void PrintTo(const NotchedPhone& c, std::ostream* os) { *os << c.name; }

class DimmerOnNotchedPhones : public ScreensTest, public ::testing::WithParamInterface<NotchedPhone> {};

TEST_P(DimmerOnNotchedPhones, CoversTheWholeScreenWhileTheSectionsKeepToTheSafeArea) {
  const NotchedPhone& c = GetParam();
  engine.screen().SetSize(c.w, c.h);
  engine.screen().SetSafeArea(c.safe);
  Build(1, 0);
  StartUp();
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::FailLevel);
  Seconds(1.0);
  engine.Service<UiSystem>().Layout();
  const Rect dim = Obj("DIMBg").GetComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(dim.xMin(), 0.0f, 0.5f);
  EXPECT_NEAR(dim.yMin(), 0.0f, 0.5f);
  EXPECT_NEAR(dim.xMax(), static_cast<float>(c.w), 0.5f);
  EXPECT_NEAR(dim.yMax(), static_cast<float>(c.h), 0.5f);
  EXPECT_NEAR(Obj("DIMBg").GetComponent<Image>()->color.a, GUIManager::DimAmount, 1e-4f);
  for (const char* section : {"SafeArea/CollectibleSection", "SafeArea/CurrentLevelProgress"}) {
    const Rect r = Obj(section).GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(r.xMin(), c.safe.xMin() - 0.5f) << section;
    EXPECT_GE(r.yMin(), c.safe.yMin() - 0.5f) << section;
    EXPECT_LE(r.xMax(), c.safe.xMax() + 0.5f) << section;
    EXPECT_LE(r.yMax(), c.safe.yMax() + 0.5f) << section;
  }
}

INSTANTIATE_TEST_SUITE_P(Phones, DimmerOnNotchedPhones,
                         ::testing::Values(NotchedPhone{"NotchAndHomeBar", 1080, 2340, Rect(0, 102, 1080, 2118)},
                                           NotchedPhone{"NotchOnly", 1170, 2532, Rect(0, 0, 1170, 2391)},
                                           NotchedPhone{"LandscapeSideCutOut", 2340, 1080, Rect(132, 63, 2076, 1017)}),
                         [](const ::testing::TestParamInfo<NotchedPhone>& testCase) {
                           return std::string(testCase.param.name);
                         });

// The coin counter on the reference screen and on a narrow phone: any balance the record can hold,
// up to the largest int, is drawn inside the counter's background and clear of its icon; a short one
// keeps the label's own font size.
class CounterFitTest : public ScreensTest, public ::testing::WithParamInterface<int> {};

TEST_P(CounterFitTest, AnyBalanceFitsTheCounterBesideItsIcon) {
  for (Vec2 size : {Vec2(1080, 1920), Vec2(720, 1560)}) {
    SCOPED_TRACE(std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y)));
    engine.screen().SetSize(static_cast<int>(size.x), static_cast<int>(size.y));
    if (gui == nullptr) {
      Build(1, GetParam());
      StartUp();
    }
    engine.Service<UiSystem>().Layout();
    const Text& label = *Obj("SafeArea/CollectibleSection/CollectibleText").GetComponent<Text>();
    ASSERT_EQ(label.text, std::to_string(GetParam()));
    const RectTransform& rt = *Obj("SafeArea/CollectibleSection/CollectibleText").GetComponent<RectTransform>();
    const TextLayout& layout = label.Layout(rt.rect());
    const Rect own = layout.bounds();
    const Vec2 lo = rt.toScreen().Apply(Vec2(own.xMin(), own.yMin()));
    const Vec2 hi = rt.toScreen().Apply(Vec2(own.xMax(), own.yMax()));
    const Rect bg = Obj("SafeArea/CollectibleSection/CollectibleBG").GetComponent<RectTransform>()->screenRect();
    const Rect icon = Obj("SafeArea/CollectibleSection/CollectibleIcon").GetComponent<RectTransform>()->screenRect();
    EXPECT_GE(lo.x, icon.xMax() + 1.0f) << "the figure touches the icon";
    EXPECT_LE(hi.x, bg.xMax() + 0.5f) << "the figure runs out of its box";
    EXPECT_LE(hi.x, size.x) << "the figure runs off the screen";
    EXPECT_GE(lo.y, bg.yMin() - 0.5f);
    EXPECT_LE(hi.y, bg.yMax() + 0.5f);
    ASSERT_FALSE(layout.glyphs().empty());
    if (GetParam() < 100000) {
      EXPECT_FLOAT_EQ(layout.glyphs()[0].size, label.fontSize) << "a short figure is not shrunk";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Balances, CounterFitTest,
                         ::testing::Values(0, 7, 1234, 99999, 1234567, 12345678, 88888888, 999999999, 2147483647),
                         [](const ::testing::TestParamInfo<int>& testCase) { return std::to_string(testCase.param); });


// The result screens show what was won: the coin counter and the coins flying into it draw after the
// dimmer, the level just played is named, and each button holds its labels and its mark inside its
// own shape. The settings panel, opened over the menu, covers the counter and the tutorial's hand.
class ResultScreenTest : public ScreensTest {
 protected:
  // Draw-list positions of the items of `path` and its descendants.
  std::vector<std::size_t> DrawnAt(std::string_view path) {
    const SceneObject& root = Obj(path);
    std::vector<std::size_t> at;
    const auto& list = engine.Service<UiSystem>().drawList();
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Graphic* g = list[i].image != nullptr ? static_cast<const Graphic*>(list[i].image) : list[i].text;
      for (const Transform* t = &g->transform(); t != nullptr; t = t->parent()) {
        if (t == &root.transform()) at.push_back(i);
      }
    }
    return at;
  }
  // The screen rectangle a label's glyphs cover.
  Rect Glyphs(std::string_view path) {
    const Text& label = *Obj(path).GetComponent<Text>();
    const RectTransform& rt = *Obj(path).GetComponent<RectTransform>();
    const Rect own = label.Layout(rt.rect()).bounds();
    const Vec2 lo = rt.toScreen().Apply(Vec2(own.xMin(), own.yMin()));
    const Vec2 hi = rt.toScreen().Apply(Vec2(own.xMax(), own.yMax()));
    return Rect(lo.x, lo.y, hi.x - lo.x, hi.y - lo.y);
  }
  static bool Inside(const Rect& inner, const Rect& outer) {
    return inner.xMin() >= outer.xMin() - 0.5f && inner.xMax() <= outer.xMax() + 0.5f &&
           inner.yMin() >= outer.yMin() - 0.5f && inner.yMax() <= outer.yMax() + 0.5f;
  }
  Rect ScreenRect(std::string_view path) { return Obj(path).GetComponent<RectTransform>()->screenRect(); }
};

TEST_F(ResultScreenTest, CoinsAndCounterDrawAboveTheDimmerAndButtonsHoldTheirLabels) {
  Build(3, 500);
  StartUp();
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::SucessLevel, true, 15.0f, 2.0f);
  Seconds(0.25 + 0.25 + 0.1);  // the dimmer, the icon's fade: the coins are in flight
  ASSERT_GT(FlyingIcons(), 0);
  engine.Service<UiSystem>().Layout();
  const std::vector<std::size_t> dimmer = DrawnAt("DIMBg"), counter = DrawnAt("SafeArea/CollectibleSection");
  ASSERT_EQ(dimmer.size(), 1u);
  // Background, icon, figure, floating label and every coin in flight.
  ASSERT_GE(counter.size(), 4u + static_cast<std::size_t>(FlyingIcons()));
  EXPECT_GT(*std::min_element(counter.begin(), counter.end()), dimmer[0]);
  EXPECT_EQ(TextAt("LevelSuccessSection/LevelText"), "LEVEL 3");

  Seconds(2.5);  // both buttons grown in
  engine.Service<UiSystem>().Layout();
  const Rect rewarded = ScreenRect("LevelSuccessSection/ButtonRewarded");
  const Rect normal = ScreenRect("LevelSuccessSection/ButtonNormal");
  EXPECT_TRUE(Inside(ScreenRect("LevelSuccessSection/RewardedIcon"), rewarded)) << "the play mark hangs off";
  for (const char* label : {"RewardedMultiplierAmountText", "EarnedAmountTextButtonRewarded"}) {
    EXPECT_TRUE(Inside(Glyphs(std::string("LevelSuccessSection/ButtonRewarded/") + label), rewarded)) << label;
  }
  for (const char* label : {"NormalMultiplierAmountText", "EarnedAmountTextButtonNormal"}) {
    EXPECT_TRUE(Inside(Glyphs(std::string("LevelSuccessSection/ButtonNormal/") + label), normal)) << label;
  }
  // The mark and the rewarded figures do not overlap.
  const Rect mark = ScreenRect("LevelSuccessSection/RewardedIcon");
  EXPECT_LE(mark.xMax(), Glyphs("LevelSuccessSection/ButtonRewarded/RewardedMultiplierAmountText").xMin() + 0.5f);

  ASSERT_TRUE(gui->PressResultButton());
  Seconds(1.0);
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::FailLevel);
  Seconds(2.5);
  EXPECT_EQ(TextAt("LevelFailedSection/LevelText"), "LEVEL " + std::to_string(PlayerPreferences::Instance().GetLevel()));
  EXPECT_GT(Obj("LevelFailedSection/LevelText").GetComponent<Text>()->color.a, 0.99f);
}

TEST_F(ResultScreenTest, TheSettingsPanelCoversTheCounterAndTheTutorial) {
  Build(1, 0);
  StartUp();
  gui->InitSettingsSection();
  Seconds(0.5);
  engine.Service<UiSystem>().Layout();
  const std::vector<std::size_t> panel = DrawnAt("SettingsSection");
  ASSERT_FALSE(panel.empty());
  const std::size_t first = *std::min_element(panel.begin(), panel.end());
  for (const char* under : {"SafeArea/CollectibleSection", "SafeArea/ControllerSection", "SafeArea/SettingsButton"}) {
    const std::vector<std::size_t> at = DrawnAt(under);
    ASSERT_FALSE(at.empty()) << under;
    EXPECT_LT(*std::max_element(at.begin(), at.end()), first) << under;
  }
}

}  // namespace
}  // namespace ff::test

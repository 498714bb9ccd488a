// The canvas template's layout: on a tall phone, the reference screen and a desktop window, every
// visible element of every screen lies on the screen.
#include <algorithm>
#include <string>
#include <vector>

#include "ScreensFixture.h"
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
                         [](const ::testing::TestParamInfo<Vec2>& info) {
                           return std::to_string(static_cast<int>(info.param.x)) + "x" +
                                  std::to_string(static_cast<int>(info.param.y));
                         });

}  // namespace
}  // namespace ff::test

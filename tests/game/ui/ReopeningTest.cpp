// Every opening of a screen looks like the first: the success screen's coins start beside its icon
// also when the screen was never laid out before, and what closing fades out (the tutorial's title
// and area frame, the fail screen's sad face) comes back at the next opening.
#include <string>
#include <vector>

#include "ScreensFixture.h"

namespace ff::test {
namespace {

class ReopeningTest : public ScreensTest {
 protected:
  float Alpha(std::string_view path) {
    SceneObject& o = Obj(path);
    if (const Image* i = o.GetComponent<Image>()) return i->color.a;
    return o.GetComponent<Text>()->color.a;
  }
  // From a result screen back to the menu, through a press on its button.
  void BackToMenu() {
    ASSERT_TRUE(gui->PressResultButton());
    Seconds(1.0);
    ASSERT_EQ(gui->guiActiveState, UIState::MainMenu);
  }
  void ToPlay() {
    Key(Key::H);
    Seconds(1.0);
    ASSERT_EQ(gui->guiActiveState, UIState::InGame);
  }
};

TEST_F(ReopeningTest, TheSuccessScreensCoinsStartBesideItsIconAtEveryOpening) {
  Build(1, 0);
  StartUp();
  const float scale = gui->CanvasScale();
  for (int opening = 1; opening <= 2; ++opening) {
    SCOPED_TRACE(opening);
    ToPlay();
    gui->SetUIState(UIState::SucessLevel, true, 15.0f, 2.0f);
    Seconds(0.25 + 0.25);  // the dimmer, then the screen's icon fade: the coins are out
    ASSERT_FALSE(gui->collectibleRequests().empty());
    const Vec3 from = gui->collectibleRequests().back().fromPosition;
    const Vec2 icon = Obj("LevelSuccessSection/CollectibleIcon").GetComponent<RectTransform>()->screenRect().center();
    EXPECT_NEAR(from.x, icon.x + 75.0f * scale, 0.5f);
    EXPECT_NEAR(from.y, icon.y - 50.0f * scale, 0.5f);
    // The icons themselves burst from there: within their first scatter of the launch point.
    std::vector<Vec3> icons;
    const Transform& counterIcon = Obj("SafeArea/CollectibleSection/CollectibleIcon").transform();
    for (Transform* c : Obj("SafeArea/CollectibleSection").transform().children()) {
      if (c->gameObject().name() == "CollectibleIcon" && c != &counterIcon) icons.push_back(c->position());
    }
    ASSERT_EQ(icons.size(), 20u);
    Vec3 mean(0.0f);
    for (const Vec3& p : icons) mean += p / static_cast<float>(icons.size());
    EXPECT_NEAR(mean.x, from.x, 100.0f * scale);
    EXPECT_NEAR(mean.y, from.y + 100.0f * scale, 100.0f * scale);
    Seconds(2.0);
    BackToMenu();
  }
}

TEST_F(ReopeningTest, WhatClosingFadesOutIsBackAtTheNextOpening) {
  Build(1, 0);
  struct Element {
    const char* path;
    float alpha;  // as the scene gives it
  };
  const std::vector<Element> tutorial = {{"SafeArea/ControllerSection/Text", Alpha("SafeArea/ControllerSection/Text")},
                                         {"SafeArea/ControllerSection/Area", Alpha("SafeArea/ControllerSection/Area")},
                                         {"SafeArea/ControllerSection/Infinity",
                                          Alpha("SafeArea/ControllerSection/Infinity")},
                                         {"SafeArea/ControllerSection/Arrow", 1.0f},
                                         {"SafeArea/ControllerSection/Finger", 1.0f}};
  const float sadFace = Alpha("LevelFailedSection/SadFace");
  ASSERT_GT(tutorial[0].alpha, 0.5f) << "the scene shows the tutorial's title";
  ASSERT_GT(tutorial[1].alpha, 0.5f) << "and its area frame";
  ASSERT_GT(sadFace, 0.5f);
  EXPECT_EQ(TextAt("SafeArea/ControllerSection/Text"), GUIManager::ControllerUiTitle);

  StartUp();
  for (int opening = 1; opening <= 3; ++opening) {
    SCOPED_TRACE(opening);
    Seconds(1.0);  // the tutorial's fades are done
    for (const Element& e : tutorial) EXPECT_NEAR(Alpha(e.path), e.alpha, 1e-3f) << e.path;
    ToPlay();
    for (const Element& e : tutorial) EXPECT_NEAR(Alpha(e.path), 0.0f, 1e-3f) << e.path << " while playing";
    gui->SetUIState(UIState::FailLevel);
    Seconds(0.25 + 0.6);
    EXPECT_NEAR(Alpha("LevelFailedSection/SadFace"), sadFace, 1e-3f);
    BackToMenu();
    EXPECT_NEAR(Alpha("LevelFailedSection/SadFace"), 0.0f, 1e-3f) << "closed with the screen";
  }
}

}  // namespace
}  // namespace ff::test

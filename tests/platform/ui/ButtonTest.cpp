// Buttons pressed through the engine's real input path: hit tests, topmost target, interactable flag,
// one click per press.
#include <vector>

#include "UiFixture.h"
#include "platform/core/Transform.h"

namespace ff::test {
namespace {

const Vec2 Inside(540, 960);
const Vec2 AlsoInside(600, 990);
const Vec2 Outside(100, 100);

TEST_F(UiTest, ClickNeedsPressAndReleaseOverTheButton) {
  struct Step {
    char kind;  // 'd' down, 'm' move, 'u' up, 'f' an extra frame
    Vec2 at;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    int clicks;
  };
  const std::vector<Case> cases = {
      {"inside, inside", {{'d', Inside}, {'u', Inside}}, 1},
      {"inside, elsewhere inside", {{'d', Inside}, {'m', AlsoInside}, {'u', AlsoInside}}, 1},
      {"inside, outside", {{'d', Inside}, {'u', Outside}}, 0},
      {"outside, inside", {{'d', Outside}, {'u', Inside}}, 0},
      {"moved out, released out", {{'d', Inside}, {'m', Outside}, {'f', {}}, {'u', Outside}}, 0},
      {"moved out and back", {{'d', Inside}, {'m', Outside}, {'m', Inside}, {'u', Inside}}, 1},
      {"held for many frames", {{'d', Inside}, {'f', {}}, {'f', {}}, {'f', {}}, {'u', Inside}, {'f', {}}}, 1},
  };
  MakeCanvas(1080, 1920);
  int clicks = 0;
  Button& button = ButtonBox("Button", Vec2(0.0f), Vec2(300, 150), clicks);
  Frame();
  for (const Case& c : cases) {
    clicks = 0;
    for (const Step& s : c.steps) {
      if (s.kind == 'd') Down(s.at);
      if (s.kind == 'm') Move(s.at);
      if (s.kind == 'u') Up(s.at);
      Frame();
    }
    EXPECT_EQ(clicks, c.clicks) << c.name;
    EXPECT_FALSE(button.isPressed()) << c.name;
  }
}

TEST_F(UiTest, ATapWithinOneFrameClicksOnceAndAReleaseAlwaysEndsThePress) {
  MakeCanvas(1080, 1920);
  int clicks = 0;
  ButtonBox("Button", Vec2(0.0f), Vec2(300, 150), clicks);
  Frame();
  Down(Inside);
  Up(Inside);
  Frame();
  EXPECT_EQ(clicks, 1);
  Frames(3);
  EXPECT_EQ(clicks, 1);

  // Release and a new press in the same frame: the old press clicks, the new one waits.
  Down(Inside);
  Frame();
  Up(Inside);
  Down(Inside);
  Frame();
  EXPECT_EQ(clicks, 2);
  Up(Inside);
  Frame();
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiTest, TheTopmostTargetWins) {
  MakeCanvas(1080, 1920);
  int below = 0, above = 0;
  ButtonBox("Below", Vec2(0.0f), Vec2(300, 150), below);
  ButtonBox("Above", Vec2(100, 0), Vec2(300, 150), above);  // later sibling: drawn on top
  Frame();
  auto tap = [&](Vec2 p) {
    Down(p);
    Frame();
    Up(p);
    Frame();
  };
  tap(Vec2(560, 960));  // where both overlap
  EXPECT_EQ(above, 1);
  EXPECT_EQ(below, 0);
  tap(Vec2(420, 960));  // only the lower one
  EXPECT_EQ(below, 1);

  // A label on a button passes the press on to it; a panel above blocks it.
  int labelled = 0;
  SceneObject& b = ButtonBox("Labelled", Vec2(0, 500), Vec2(300, 150), labelled).gameObject();
  Box("Label", Vec2(0.0f), Vec2(200, 100), &b);
  Frame();
  tap(Vec2(540, 1460));
  EXPECT_EQ(labelled, 1);
  SceneObject& panel = Box("Panel", Vec2(0, 500), Vec2(1000, 400));
  Frame();
  tap(Vec2(540, 1460));
  EXPECT_EQ(labelled, 1);
  // Deactivated, the panel no longer catches anything.
  panel.SetActive(false);
  Frame();
  tap(Vec2(540, 1460));
  EXPECT_EQ(labelled, 2);

  // A later canvas with a higher order is above the first one.
  SceneObject& overlay = scene.CreateObject("Overlay");
  overlay.AddComponent<Canvas>().sortingOrder = 5;
  int top = 0;
  ButtonBox("Top", Vec2(0.0f), Vec2(300, 150), top, &overlay);
  Frame();
  tap(Vec2(560, 960));
  EXPECT_EQ(top, 1);
  EXPECT_EQ(above, 1);
}

TEST_F(UiTest, InteractableOffBlocksWithoutClicking) {
  MakeCanvas(1080, 1920);
  int below = 0, off = 0;
  ButtonBox("Below", Vec2(0.0f), Vec2(300, 150), below);
  Button& disabled = ButtonBox("Disabled", Vec2(0.0f), Vec2(300, 150), off);
  disabled.interactable = false;
  Frame();
  Down(Inside);
  Frame();
  Up(Inside);
  Frame();
  EXPECT_EQ(off, 0);
  EXPECT_EQ(below, 0);

  // Turned off between press and release: no click either.
  disabled.interactable = true;
  Down(Inside);
  Frame();
  disabled.interactable = false;
  Up(Inside);
  Frame();
  EXPECT_EQ(off, 0);
}

TEST_F(UiTest, PressesHitWhatWasShownAndScaledAwayButtonsCannotBeHit) {
  MakeCanvas(1080, 1920);
  int clicks = 0;
  Button& button = ButtonBox("Button", Vec2(0.0f), Vec2(300, 150), clicks);
  button.transform().SetLocalScale(Vec3(0.0f));  // a result button before it grows in
  Frame();
  Down(Inside);
  Frame();
  Up(Inside);
  Frame();
  EXPECT_EQ(clicks, 0);

  // Created and pressed in the same frame: not yet on screen, not yet pressable.
  int fresh = 0;
  ButtonBox("Fresh", Vec2(0, -500), Vec2(300, 150), fresh);
  Down(Vec2(540, 460));
  Up(Vec2(540, 460));
  Frame();
  EXPECT_EQ(fresh, 0);
  Down(Vec2(540, 460));
  Up(Vec2(540, 460));
  Frame();
  EXPECT_EQ(fresh, 1);
}

TEST_F(UiTest, ListenersRunInOrderAndClonesStartWithout) {
  MakeCanvas(1080, 1920);
  std::vector<int> calls;
  int unused = 0;
  Button& b = ButtonBox("Button", Vec2(0.0f), Vec2(300, 150), unused);
  b.RemoveAllListeners();
  b.AddListener([&] { calls.push_back(1); });
  b.AddListener([&] {
    calls.push_back(2);
    b.RemoveAllListeners();  // changing the list while it runs is fine
  });
  SceneObject& copy = scene.Clone(b.gameObject());
  EXPECT_EQ(copy.GetComponent<Button>()->listenerCount(), 0);
  scene.Destroy(copy);  // on top of the original, it would take the press
  Frame();
  Down(Inside);
  Up(Inside);
  Frame();
  EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace ff::test

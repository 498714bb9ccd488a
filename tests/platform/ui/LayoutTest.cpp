// Anchored rectangles on screens of several sizes, the canvas scale, and the Transform's agreement
// with the layout.
#include <vector>

#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/math/Rotation.h"
#include "platform/ui/Slider.h"

namespace ff::test {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_NEAR(r.x, x, 1e-3f);
  EXPECT_NEAR(r.y, y, 1e-3f);
  EXPECT_NEAR(r.width, w, 1e-3f);
  EXPECT_NEAR(r.height, h, 1e-3f);
}

TEST(CanvasScale, FollowsTheRule) {
  struct Case {
    Vec2 pixels;
    Canvas::ScaleMode mode;
    float scale;
  };
  const Vec2 ref(1080.0f, 1920.0f);
  const std::vector<Case> cases = {
      {{1080, 1920}, Canvas::ScaleMode::Expand, 1.0f},
      {{720, 1280}, Canvas::ScaleMode::Expand, 2.0f / 3.0f},
      {{720, 1560}, Canvas::ScaleMode::Expand, 2.0f / 3.0f},  // tall phone: width decides
      {{1280, 720}, Canvas::ScaleMode::Expand, 0.375f},        // desktop window: height decides
      {{1280, 720}, Canvas::ScaleMode::MatchWidth, 1280.0f / 1080.0f},
      {{720, 1560}, Canvas::ScaleMode::MatchHeight, 1560.0f / 1920.0f},
      {{720, 1560}, Canvas::ScaleMode::ConstantPixelSize, 1.0f},
      {{0, 0}, Canvas::ScaleMode::Expand, 1e-6f},  // minimised window: tiny, never zero
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(Canvas::ScaleFactorFor(c.pixels, ref, c.mode), c.scale, 1e-6f)
        << c.pixels.x << "x" << c.pixels.y << " mode " << static_cast<int>(c.mode);
  }
}

TEST_F(UiTest, AnchorsPivotAndSizeOnSeveralScreens) {
  struct Case {
    int width, height;
    Vec2 anchorMin, anchorMax, pivot, position, size;
    Rect expected;  // screen pixels
  };
  // At 720 x 1280 and 720 x 1560 the scale is 2/3; at 1080 x 1920 it is 1.
  const std::vector<Case> cases = {
      // centred 300 x 150 box
      {1080, 1920, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, {390, 885, 300, 150}},
      {720, 1280, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 150}, {260, 590, 200, 100}},
      // top-left corner, pivot at its own top-left, 30 units in from both edges
      {720, 1560, {0, 1}, {0, 1}, {0, 1}, {30, -30}, {300, 150}, {20, 1440, 200, 100}},
      // bottom-right corner, pivot bottom-right
      {720, 1560, {1, 0}, {1, 0}, {1, 0}, {-30, 30}, {300, 150}, {500, 20, 200, 100}},
      // stretched across the top with 60-unit margins, 200 high
      {720, 1560, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {-120, 200}, {40, 1426.6667f, 640, 133.3333f}},
      // full stretch
      {1080, 1920, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},
      {720, 1560, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 720, 1560}},
  };
  MakeCanvas(1080, 1920);
  for (const Case& c : cases) {
    engine.screen().SetSize(c.width, c.height);
    SceneObject& o = Element("E", nullptr, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
    ui().Layout();
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " anchors " << c.anchorMin.x << ","
                                    << c.anchorMin.y << " " << c.anchorMax.x << "," << c.anchorMax.y);
    ExpectRect(Rt(o).screenRect(), c.expected.x, c.expected.y, c.expected.width, c.expected.height);
    scene.Destroy(o);
    Frame();
  }
}

TEST_F(UiTest, TheCanvasCoversTheRenderResolutionNotTheWindow) {
  MakeCanvas(1440, 3120);
  engine.screen().SetResolution(720, 1560);  // what the game asks for at start-up
  EXPECT_EQ(canvas->pixelRect(), Rect(0, 0, 720, 1560));
  EXPECT_NEAR(canvas->scaleFactor(), 2.0f / 3.0f, 1e-6f);
  ui().Layout();
  ExpectRect(Rt(*canvasObject).screenRect(), 0, 0, 720, 1560);
  EXPECT_NEAR(canvas->canvasRect().height, 2340.0f, 1e-2f);
}

TEST_F(UiTest, ChildrenLayOutInsideTheirParentAndFollowItsScaleAndTurn) {
  MakeCanvas(1080, 1920);
  SceneObject& panel = Element("Panel", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(400, 200));
  // The right half of the panel.
  SceneObject& half = Element("Half", &panel, Vec2(0.5f, 0.0f), Vec2(1.0f, 1.0f), Vec2(0.5f), Vec2(0.0f), Vec2(0.0f));
  ui().Layout();
  ExpectRect(Rt(half).screenRect(), 540, 860, 200, 200);

  panel.transform().SetLocalScale(Vec3(0.5f, 0.5f, 1.0f));
  ui().Layout();
  ExpectRect(Rt(half).screenRect(), 540, 910, 100, 100);

  panel.transform().SetLocalScale(Vec3(1.0f));
  panel.transform().SetLocalEulerAngles(Vec3(0.0f, 0.0f, 90.0f));  // counter-clockwise: right half goes up
  ui().Layout();
  ExpectRect(Rt(half).screenRect(), 440, 960, 200, 200);
  EXPECT_TRUE(Rt(half).ContainsScreenPoint(Vec2(540, 1100)));
  EXPECT_FALSE(Rt(half).ContainsScreenPoint(Vec2(540, 900)));
}

TEST_F(UiTest, AnchoredPositionSurvivesAResizeAndTransformMovesAreScreenPixels) {
  MakeCanvas(720, 1280);
  SceneObject& o = Element("E", nullptr, Vec2(1.0f), Vec2(1.0f), Vec2(1.0f), Vec2(-30, -30), Vec2(300, 150));
  ui().Layout();
  // The Transform is in screen pixels: its pivot (top-right) is 20 px in from the corner.
  EXPECT_NEAR(o.transform().position().x, 700.0f, 1e-3f);
  EXPECT_NEAR(o.transform().position().y, 1260.0f, 1e-3f);

  engine.screen().SetSize(720, 1560);
  ui().Layout();
  EXPECT_NEAR(Rt(o).anchoredPosition().x, -30.0f, 1e-3f);
  EXPECT_NEAR(Rt(o).anchoredPosition().y, -30.0f, 1e-3f);
  ExpectRect(Rt(o).screenRect(), 500, 1440, 200, 100);

  // Game code moving the object in screen pixels moves the element there.
  o.transform().SetPosition(Vec3(400.0f, 800.0f, 0.0f));
  ui().Layout();
  ExpectRect(Rt(o).screenRect(), 200, 700, 200, 100);
}

TEST_F(UiTest, SliderFillFollowsTheValue) {
  MakeCanvas(1080, 1920);
  SceneObject& bar = Element("Bar", nullptr, Vec2(0.5f), Vec2(0.5f), Vec2(0.5f), Vec2(0.0f), Vec2(500, 40));
  auto& slider = bar.AddComponent<Slider>();
  slider.maxValue = 100.0f;
  SceneObject& fill = Element("Fill", &bar, Vec2(0.0f), Vec2(1.0f), Vec2(0.0f, 0.5f), Vec2(0.0f), Vec2(0.0f));
  struct Case {
    float value, width;
  };
  for (const Case c : {Case{0, 0}, Case{40, 200}, Case{80, 400}, Case{150, 500}, Case{-5, 0}}) {
    slider.SetValue(c.value);
    ui().Layout();
    EXPECT_NEAR(Rt(fill).screenRect().width, c.width, 1e-3f) << c.value;
    EXPECT_NEAR(Rt(fill).screenRect().x, 290.0f, 1e-3f);
  }
}

}  // namespace
}  // namespace ff::test

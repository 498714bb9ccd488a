// The web canvas: the drawing buffer never exceeds the render resolution, a press lands where the
// finger is on the picture, and a drag of the same CSS length means the same travel on every screen.
#include <gtest/gtest.h>

#include "app/WebCanvas.h"

namespace ff::app {
namespace {

// The render resolution the game picks for a screen: 720 wide, the screen's proportions.
WebCanvas Phone(double cssW, double cssH, double ratio) {
  const int deviceW = static_cast<int>(cssW * ratio), deviceH = static_cast<int>(cssH * ratio);
  return WebCanvas(cssW, cssH, ratio, 720, static_cast<int>(720.0 * deviceH / deviceW));
}

TEST(WebCanvasTest, TheBufferHoldsTheRenderFrameAtMostOneToOne) {
  struct Case {
    const char* name;
    double cssW, cssH, ratio;
    int renderW, renderH;
    int bufferW, bufferH;
  } cases[] = {
      // A 3x phone in portrait: 1170 x 2532 device pixels, the frame is 720 x 1558.
      {"portrait 3x", 390, 844, 3, 720, 1558, 720, 1558},
      // Turned: the portrait frame letterboxed into a landscape canvas; the bars must not make the
      // buffer more pixels than the frame.
      {"landscape 3x", 844, 390, 3, 720, 1558, 1558, 720},
      // A 2x tablet: its frame is as wide and of its own proportions.
      {"tablet 2x", 768, 1024, 2, 720, 960, 720, 960},
      // A screen with fewer pixels than the frame keeps its own: nothing to gain below the device.
      {"small 1x", 360, 640, 1, 720, 1280, 360, 640},
      // Not chosen yet: the device's size.
      {"no render size", 390, 844, 3, 0, 0, 1170, 2532},
      // A broken ratio counts as 1.
      {"ratio 0", 390, 844, 0, 720, 1558, 390, 844},
  };
  for (const Case& c : cases) {
    const WebCanvas canvas(c.cssW, c.cssH, c.ratio, c.renderW, c.renderH);
    EXPECT_EQ(canvas.bufferWidth(), c.bufferW) << c.name;
    EXPECT_EQ(canvas.bufferHeight(), c.bufferH) << c.name;
    EXPECT_EQ(canvas.deviceWidth(), static_cast<int>(c.cssW * (c.ratio > 0 ? c.ratio : 1))) << c.name;
    if (c.renderW > 0) {
      EXPECT_LE(canvas.bufferWidth() * canvas.bufferHeight(), c.renderW * c.renderH + c.bufferW + c.bufferH) << c.name;
      // The frame goes in unscaled or smaller, never larger.
      EXPECT_LE(canvas.Viewport().width, c.renderW + 0.5f) << c.name;
      EXPECT_LE(canvas.Viewport().height, c.renderH + 0.5f) << c.name;
    }
  }
}

TEST(WebCanvasTest, APressLandsOnThePictureThroughTheLetterbox) {
  const WebCanvas portrait = Phone(390, 844, 3);
  // Corners and centre of the canvas are those of the frame (origin bottom-left).
  EXPECT_NEAR(portrait.ToRenderPixels(0, 0).x, 0.0f, 0.5f);
  EXPECT_NEAR(portrait.ToRenderPixels(0, 0).y, 1558.0f, 0.5f);
  EXPECT_NEAR(portrait.ToRenderPixels(195, 422).x, 360.0f, 0.5f);
  EXPECT_NEAR(portrait.ToRenderPixels(390, 844).y, 0.0f, 0.5f);
  // Landscape: the frame is 180 CSS px wide in the middle of 844; its left edge is at 332.
  const WebCanvas landscape(844, 390, 3, 720, 1558);
  const double frameCss = 390.0 * 720.0 / 1558.0;
  const double left = (844.0 - frameCss) / 2.0;
  EXPECT_NEAR(landscape.ToRenderPixels(left, 195).x, 0.0f, 1.0f);
  EXPECT_NEAR(landscape.ToRenderPixels(422, 195).x, 360.0f, 1.0f);
  EXPECT_NEAR(landscape.ToRenderPixels(left + frameCss, 390).y, 0.0f, 1.0f);
}

TEST(WebCanvasTest, TheSameDragTravelsAsFarOnEveryScreen) {
  // 100 CSS px to the right and 50 down, on the reference phone: 720/390 render px per CSS px.
  const float expectX = static_cast<float>(100.0 * 720.0 / 390.0), expectY = static_cast<float>(-50.0 * 720.0 / 390.0);
  const WebCanvas screens[] = {Phone(390, 844, 3), Phone(430, 932, 3), Phone(360, 780, 2), Phone(768, 1024, 2),
                               WebCanvas(844, 390, 3, 720, 1558), WebCanvas(1280, 720, 1, 720, 1558)};
  for (const WebCanvas& s : screens) {
    const Vec2 d = s.DragToRenderPixels(100, 50);
    EXPECT_NEAR(d.x, expectX, 1e-3f) << s.bufferWidth() << "x" << s.bufferHeight();
    EXPECT_NEAR(d.y, expectY, 1e-3f) << s.bufferWidth() << "x" << s.bufferHeight();
  }
  // On the reference phone in portrait, a drag is exactly the finger's path across the picture.
  const WebCanvas reference = Phone(390, 844, 3);
  const Vec2 across = reference.ToRenderPixels(300, 400) - reference.ToRenderPixels(200, 400);
  EXPECT_NEAR(reference.DragToRenderPixels(100, 0).x, across.x, 0.5f);
}

}  // namespace
}  // namespace ff::app

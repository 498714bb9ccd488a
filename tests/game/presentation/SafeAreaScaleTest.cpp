// The safe area arrives in window pixels while the canvas spans the render resolution; a window
// smaller than the render resolution (the desktop's 405 x 720 for a 720 x 1280 frame) must not squeeze
// the interface into a corner.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/core/Engine.h"
#include "platform/ui/RectTransform.h"

namespace ff::test {
namespace {

class SafeAreaScaleTest : public GameFixture {};

TEST_F(SafeAreaScaleTest, TheSafeAreaFillsTheCanvasWhateverTheWindowSize) {
  engine.screen().SetSize(405, 720);
  LoadMainScene();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_EQ(engine.screen().renderWidth(), 720);
  const Rect safe = Find("SafeArea")->GetComponent<RectTransform>()->screenRect();
  EXPECT_FLOAT_EQ(safe.width, 720.0f);
  EXPECT_FLOAT_EQ(safe.height, 1280.0f);
  // The level map sits in the top half, inside the frame.
  const Rect box = Find("LevelBox5")->GetComponent<RectTransform>()->screenRect();
  EXPECT_GT(box.y, 640.0f);
  EXPECT_LE(box.x + box.width, 720.0f);
}

}  // namespace
}  // namespace ff::test

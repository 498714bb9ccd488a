// Numeric helpers the game's movement and interface rely on.
#include <gtest/gtest.h>

#include "platform/math/Color.h"
#include "platform/math/Hsv.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rect.h"
#include "platform/math/Rotation.h"

namespace ff {
namespace {

// Differences come out signed and folded into half a turn: 350 to 10 is 20 rather than -340, -720
// to 30 drops two whole turns, and exactly half a turn stays positive.
TEST(MathfTest, AnglesWrapAndInterpolateTheShortWay) {
  struct Case {
    float a, b, delta;
  } cases[] = {{0, 90, 90}, {350, 10, 20}, {10, 350, -20}, {0, 180, 180}, {-720, 30, 30}};
  for (const Case& c : cases) EXPECT_NEAR(Mathf::DeltaAngle(c.a, c.b), c.delta, 1e-4f) << c.a << "->" << c.b;
  // The result is the start plus half the short way, 350 + 10, and is not wrapped back to 0.
  EXPECT_NEAR(Mathf::LerpAngle(350, 10, 0.5f), 360.0f, 1e-4f);
  EXPECT_NEAR(Mathf::Repeat(-0.5f, 2.0f), 1.5f, 1e-6f);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 2.0f), 10.0f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 1, 0.25f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0.9f, 1, 0.25f), 1.0f);
}

TEST(MathfTest, SmoothDampConvergesWithoutOvershoot) {
  float v = 0.0f, x = 0.0f, prev = 0.0f;
  for (int i = 0; i < 300; ++i) {
    // v carries the velocity from one call to the next, so it must live outside the loop. The 300
    // steps cover 6 s, twenty smoothing times.
    x = Mathf::SmoothDamp(x, 10.0f, v, 0.3f, 0.02f);
    ASSERT_LE(x, 10.0f);
    ASSERT_GE(x, prev);
    prev = x;
  }
  EXPECT_NEAR(x, 10.0f, 1e-3f);
}

TEST(MathfTest, PerlinNoiseIsSmoothAndBounded) {
  float prev = Mathf::PerlinNoise(0.0f, 0.5f);
  for (int i = 1; i < 1000; ++i) {
    const float n = Mathf::PerlinNoise(i * 0.01f, 0.5f);
    ASSERT_GE(n, 0.0f);
    ASSERT_LE(n, 1.0f);
    ASSERT_LT(std::fabs(n - prev), 0.05f);
    prev = n;
  }
}

TEST(ColorTest, HsvRoundTripsAndLerpClamps) {
  // The grey has no hue of its own, yet must still come back unchanged.
  const Color cs[] = {{1, 0, 0}, {0.2f, 0.6f, 0.4f}, {0.5f, 0.5f, 0.5f}, {0.1f, 0.2f, 0.9f}};
  for (const Color& c : cs) {
    const Color back = Hsv::FromRgb(c).ToRgb();
    EXPECT_NEAR(back.r, c.r, 1e-5f);
    EXPECT_NEAR(back.g, c.g, 1e-5f);
    EXPECT_NEAR(back.b, c.b, 1e-5f);
  }
  EXPECT_NEAR(Hsv::FromRgb({0, 1, 0}).h, 1.0f / 3.0f, 1e-6f);
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 2.0f), Color::White());
}

// The rect spans x 10 to 110 and y 20 to 70. Each rejected point lies on one far edge and is
// inside on the other axis.
TEST(RectTest, ContainsIsHalfOpen) {
  const Rect r(10, 20, 100, 50);
  EXPECT_TRUE(r.Contains({10, 20}));
  EXPECT_FALSE(r.Contains({110, 30}));
  EXPECT_FALSE(r.Contains({50, 70}));
  EXPECT_EQ(r.center(), Vec2(60, 45));
}

// Headings 10 and 350 are 20 apart through 0, so the midpoint is 0; blending the long way would
// give 180.
TEST(RotationTest, NlerpTakesTheShortArcAndClamps) {
  const Quat a = Rotation::Euler(0, 10, 0);
  const Quat b = Rotation::Euler(0, 350, 0);
  EXPECT_NEAR(Rotation::ToEuler(Rotation::Lerp(a, b, 0.5f)).y, 0.0f, 1e-3f);
  EXPECT_NEAR(Rotation::Angle(Rotation::Lerp(a, b, 5.0f), b), 0.0f, 1e-2f);
}

}  // namespace
}  // namespace ff

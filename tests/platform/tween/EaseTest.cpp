// The easing curves at a few points, their ends, and the default ease of a new tween.
#include <cmath>
#include <vector>

#include "TweenFixture.h"

namespace ff::test {
namespace {

// Compares EaseValue with values worked from the curves' formulas, checks the shared end points,
// then reads the default ease off a running tween. Several in-out curves are sampled at 0.25 or
// 0.75, since at 0.5 they pass through 0.5 whatever their power.
TEST(EaseCurves, MatchTheirClosedFormsAtSamplePoints) {
  const float sqrtHalf = std::sqrt(0.5f);
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125. The Back and Elastic samples lie below 0 or
  // above 1, so a result clamped to that range would fail.
  const std::vector<Case> cases = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1.0f - sqrtHalf},      {Ease::OutSine, 0.5f, sqrtHalf},
      {Ease::InOutSine, 0.25f, (1.0f - sqrtHalf) / 2.0f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InQuad, 0.5f, 0.25f},    {Ease::OutQuad, 0.5f, 0.75f},    {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InOutQuad, 0.75f, 0.875f},
      {Ease::InCubic, 0.5f, 0.125f},  {Ease::OutCubic, 0.5f, 0.875f},  {Ease::InOutCubic, 0.25f, 0.0625f},
      {Ease::InQuart, 0.5f, 0.0625f}, {Ease::OutQuart, 0.5f, 0.9375f}, {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f}, {Ease::OutQuint, 0.5f, 0.96875f}, {Ease::InOutQuint, 0.75f, 0.984375f},
      {Ease::InExpo, 0.5f, 0.03125f}, {Ease::OutExpo, 0.5f, 0.96875f}, {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)}, {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.5f, 0.5f},
      {Ease::InBack, 0.5f, -0.0876975f}, {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InElastic, 0.5f, -0.015625f}, {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InOutElastic, 0.5f, 0.5f},
      {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 7.5625f * 0.04f}, {Ease::InOutBounce, 0.25f, 0.1171875f},
      {Ease::InOutBounce, 0.75f, 0.8828125f},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 2e-5f) << "ease " << static_cast<int>(c.ease) << " at " << c.t;
  }
}

TEST(EaseCurves, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
  // The walk needs the enum values to run without gaps from Linear to InOutBounce; a curve placed
  // outside that range goes untested.
  for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutBounce); ++e) {
    const auto ease = static_cast<Ease>(e);
    // Exact equality, unlike the sampled points, so rounding cannot leave a finished tween just
    // short of its end value.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f) << e;
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f) << e;
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f) << e;
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f) << e;
  }
}

TEST_F(TweenTest, ATweenWithoutANamedEaseUsesOutQuad) {
  Tweens::To<float>(nullptr, [this] { return value; }, [this](float v) { value = v; }, 8.0f, 1.0f);
  // Half of the duration gives OutQuad 0.75, hence 8 * 0.75 = 6; a linear default would show 4.
  Quarters(2);
  EXPECT_FLOAT_EQ(value, 6.0f);
}

}  // namespace
}  // namespace ff::test

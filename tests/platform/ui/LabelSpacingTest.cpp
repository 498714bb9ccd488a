// Screen-facing labels kept apart and on the screen: the first keeps its place, a later one that
// would touch an earlier one goes up just clear of it, and every label ends inside the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/LabelSpacing.h"

namespace ff {
namespace {

bool Touch(const Rect& a, const Rect& b, float gap) {
  return a.xMin() < b.xMax() + gap && b.xMin() < a.xMax() + gap && a.yMin() < b.yMax() + gap &&
         b.yMin() < a.yMax() + gap;
}

struct SpacingCase {
  const char* name;
  std::vector<Rect> in, out;
};

TEST(LabelSpacingTest, LabelsEndApartAndOnTheScreen) {
  const Rect screen(0, 0, 720, 1280);
  const float gap = 2.0f;
  const std::vector<SpacingCase> cases = {
      {"apart stay put", {{100, 100, 80, 20}, {300, 100, 80, 20}}, {{100, 100, 80, 20}, {300, 100, 80, 20}}},
      {"the later goes up", {{100, 100, 80, 20}, {140, 110, 80, 20}}, {{100, 100, 80, 20}, {140, 122, 80, 20}}},
      {"a third clears both",
       {{100, 100, 80, 20}, {140, 110, 80, 20}, {120, 105, 80, 20}},
       {{100, 100, 80, 20}, {140, 122, 80, 20}, {120, 144, 80, 20}}},
      {"cut at the right edge", {{680, 500, 80, 20}}, {{640, 500, 80, 20}}},
      {"cut at the left and bottom", {{-30, -5, 80, 20}}, {{0, 0, 80, 20}}},
      {"near the top it stays inside", {{300, 1270, 80, 20}}, {{300, 1260, 80, 20}}},
  };
  for (const SpacingCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Rect> rects = c.in;
    LabelSpacing::Separate(rects, screen, gap);
    ASSERT_EQ(rects.size(), c.out.size());
    for (std::size_t i = 0; i < rects.size(); ++i) {
      EXPECT_EQ(rects[i], c.out[i]) << i;
      for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Touch(rects[i], rects[j], gap)) << i << " and " << j;
    }
  }
}

// A crowd of names at one spot (runners bunched at the start): all end apart, none off the screen.
TEST(LabelSpacingTest, ABunchedCrowdSpreadsUpward) {
  std::vector<Rect> rects;
  for (int i = 0; i < 8; ++i) rects.push_back(Rect(300.0f + 5.0f * static_cast<float>(i), 600.0f, 120.0f, 24.0f));
  LabelSpacing::Separate(rects, Rect(0, 0, 720, 1280), 2.0f);
  for (std::size_t i = 0; i < rects.size(); ++i) {
    EXPECT_GE(rects[i].yMin(), 0.0f);
    EXPECT_LE(rects[i].yMax(), 1280.0f);
    for (std::size_t j = 0; j < i; ++j) EXPECT_FALSE(Touch(rects[i], rects[j], 2.0f)) << i << " and " << j;
  }
}

}  // namespace
}  // namespace ff

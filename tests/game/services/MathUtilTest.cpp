// Plane helpers: angle to direction and the square spiral's cells.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <utility>

#include "game/services/MathUtil.h"

namespace ff {
namespace {

TEST(MathUtilTest, AngularPosIsTheUnitVectorFromPlusXTowardsPlusY) {
  const struct {
    float angle, x, y;
  } cases[] = {{0, 1, 0}, {90, 0, 1}, {180, -1, 0}, {-90, 0, -1}, {45, 0.70710677f, 0.70710677f}, {450, 0, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle);
    const Vec2 v = MathUtil::AngularPos(c.angle);
    EXPECT_NEAR(v.x, c.x, 1e-5f);
    EXPECT_NEAR(v.y, c.y, 1e-5f);
  }
  EXPECT_EQ(MathUtil::AngularPos(0), Vec2(1.0f, 0.0f));
}

TEST(MathUtilTest, SpiralPosMatchesTheFirstCells) {
  const struct {
    int i;
    float x, y;
  } cases[] = {{-1, 0, 0}, {0, 0, -1}, {1, 1, -1}, {2, 1, 0},   {3, 1, 1},    {4, 0, 1},   {5, -1, 1},
               {6, -1, 0}, {7, -1, -1}, {8, -1, -2}, {9, 0, -2}, {10, 1, -2}, {11, 2, -2}, {12, 2, -1},
               {23, -2, -2}, {24, -2, -3}, {-2, 0, 0}, {-100, 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.i);
    EXPECT_EQ(MathUtil::SpiralPos(c.i), Vec2(c.x, c.y));
  }
}

TEST(MathUtilTest, SpiralRingsCoverEveryCellOnceAndStepToNeighbours) {
  // Rings 1 to 10: indexes 0 .. (2*10+1)^2 - 2 fill the 21 x 21 square around the origin exactly.
  std::set<std::pair<int, int>> seen{{0, 0}};
  Vec2 previous = MathUtil::SpiralPos(-1);
  for (int i = 0; i <= 21 * 21 - 2; ++i) {
    const Vec2 p = MathUtil::SpiralPos(i);
    EXPECT_TRUE(seen.insert({static_cast<int>(p.x), static_cast<int>(p.y)}).second) << i;
    EXPECT_LE(std::max(std::abs(p.x), std::abs(p.y)), 10.0f) << i;
    // Consecutive cells touch (sides or corners), so a ring joins the next.
    EXPECT_LE(std::max(std::abs(p.x - previous.x), std::abs(p.y - previous.y)), 1.0f) << i;
    previous = p;
  }
  EXPECT_EQ(seen.size(), 21u * 21u);
}

}  // namespace
}  // namespace ff

// The course planner that bots and the autopilot share: which colliders count as roads, which roads
// are near, margins grown and shrunk, and the cross-section a look ahead tests its points against.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <vector>

#include "TestEngine.h"
#include "game/opponents/CoursePlanner.h"
#include "platform/physics/BoxCollider.h"

namespace ff {
namespace {

// A road seen from above: x from x0 to x1, z from z0 to z1, its top at `top`.
Bounds Road(float x0, float x1, float z0, float z1, float top) {
  Bounds b;
  b.min = Vec3(x0, top - 1.0f, z0);
  b.max = Vec3(x1, top, z1);
  return b;
}

class CoursePlannerTest : public test::EngineTest {
 protected:
  // Roads given as bounds go through real box colliders, as the level's would.
  void Lay(const std::vector<Bounds>& roads) {
    for (const Bounds& b : roads) {
      SceneObject& o = scene.CreateObject("Platform");
      o.SetTag("Platform");
      o.transform().SetPosition((b.min + b.max) * 0.5f);
      planner.AddRoad(o.AddComponent<BoxCollider>(b.max - b.min));
    }
    planner.ReserveNear();
  }
  CoursePlanner planner;
};

TEST_F(CoursePlannerTest, OnlySolidLiveEnabledCollidersOfPlatformsAndTowersAreRoads) {
  SceneObject& platform = scene.CreateObject("P");
  platform.SetTag("Platform");
  SceneObject& tower = scene.CreateObject("T");
  tower.SetTag("Tower");
  SceneObject& coin = scene.CreateObject("C");
  coin.SetTag("Coin");
  EXPECT_TRUE(CoursePlanner::IsRoad(platform));
  EXPECT_TRUE(CoursePlanner::IsRoad(tower));
  EXPECT_FALSE(CoursePlanner::IsRoad(coin));

  BoxCollider& solid = platform.AddComponent<BoxCollider>(Vec3(4.0f));
  BoxCollider& trigger = platform.AddComponent<BoxCollider>(Vec3(4.0f));
  trigger.SetIsTrigger(true);
  BoxCollider& off = tower.AddComponent<BoxCollider>(Vec3(4.0f));
  off.SetEnabled(false);
  for (const Collider* c : {static_cast<Collider*>(&solid), static_cast<Collider*>(&trigger),
                            static_cast<Collider*>(&off)}) {
    planner.AddRoad(*c);
  }
  ASSERT_EQ(planner.roads().size(), 1u);
  EXPECT_FLOAT_EQ(planner.roads()[0].max.y, 2.0f);
}

TEST_F(CoursePlannerTest, NearRoadsLieInTheWindowAndTheirTopsInTheRange) {
  Lay({Road(0, 10, 0, 10, 0), Road(20, 30, 0, 10, 0), Road(0, 10, 40, 50, 0), Road(0, 10, 0, 10, 5),
       Road(0, 10, 0, 10, -70), Road(-5, 0, 10, 20, 0)});
  Bounds window;
  window.min = Vec3(-1.0f, 0.0f, -1.0f);
  window.max = Vec3(12.0f, 0.0f, 30.0f);
  planner.SelectNear(window, -60.0f, 0.5f);
  // The second lies beside the window, the third beyond it, the fourth above, the fifth too far down;
  // one touching the window's edge counts.
  ASSERT_EQ(planner.near().size(), 2u);
  EXPECT_FLOAT_EQ(planner.near()[0].min.x, 0.0f);
  EXPECT_FLOAT_EQ(planner.near()[1].min.x, -5.0f);

  // A negative margin asks for the point to lie that far inside a road's edges, a positive one
  // accepts points that far outside.
  struct Case {
    float x, z, margin;
    bool over;
  };
  const Case cases[] = {{5, 5, -1.2f, true}, {0.5f, 5, -1.2f, false}, {10.5f, 5, 1.0f, true},
                        {11.5f, 5, 1.0f, false}, {-3, 15, 0.0f, true}, {15, 5, 0.0f, false}};
  for (const Case& c : cases) EXPECT_EQ(planner.OverNearRoad(c.x, c.z, c.margin), c.over) << c.x << ", " << c.z;
}

TEST_F(CoursePlannerTest, ASectionGivesTheHighestTopOnEachStretchAndMergesEdgesThatChangeNothing) {
  // Across z = 5: a low road from 0 to 10, a high one from 4 to 6 on it, a gap, then two roads of one
  // height meeting at x = 20 (their shared edge changes nothing and is merged away). The last road
  // lies at other z and is not in the section.
  Lay({Road(0, 10, 0, 10, 0), Road(4, 6, 0, 10, 3), Road(15, 20, 0, 10, 1), Road(20, 25, 0, 10, 1),
       Road(-10, 40, 20, 30, 9)});
  Bounds all;
  all.min = Vec3(-100.0f);
  all.max = Vec3(100.0f);
  planner.SelectNear(all, -std::numeric_limits<float>::infinity(), 100.0f);
  CoursePlanner::Section s;
  planner.Cut(5.0f, s);
  EXPECT_EQ(s.roads, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(s.edges, (std::vector<float>{0, 4, 6, 10, 15, 25}));

  struct Case {
    float x;
    std::optional<float> top;
  };
  const Case cases[] = {{-1, std::nullopt}, {0, 0.0f}, {2, 0.0f}, {4, 3.0f}, {5, 3.0f}, {6, 3.0f}, {8, 0.0f},
                        {10, 0.0f}, {12, std::nullopt}, {15, 1.0f}, {20, 1.0f}, {25, 1.0f}, {26, std::nullopt}};
  for (const Case& c : cases) EXPECT_EQ(CoursePlanner::Top(s, c.x), c.top) << "x = " << c.x;

  // Cut again at a z where nothing lies: the section empties (its room stays).
  planner.Cut(15.0f, s);
  EXPECT_TRUE(s.roads.empty());
  EXPECT_EQ(CoursePlanner::Cell(s, 5.0f), -1);
}

TEST_F(CoursePlannerTest, ACutTakesAnotherSectionsEdgesOnlyWhenItHoldsTheSameRoads) {
  // Two roads end at z = 10, a third runs on to z = 30: cuts at 2 and 8 hold the same roads, one at
  // 20 holds only the long one, one at 40 none.
  Lay({Road(0, 4, 0, 10, 0), Road(6, 9, 0, 10, 2), Road(-2, 12, 0, 30, 1)});
  Bounds all;
  all.min = Vec3(-100.0f);
  all.max = Vec3(100.0f);
  planner.SelectNear(all, -std::numeric_limits<float>::infinity(), 100.0f);
  CoursePlanner::Section first, other, fresh;
  planner.Cut(2.0f, first);
  for (const float z : {8.0f, 20.0f, 40.0f}) {
    planner.Cut(z, other, &first);
    planner.Cut(z, fresh);
    EXPECT_EQ(other.z, z);
    EXPECT_EQ(other.roads, fresh.roads) << "z = " << z;
    EXPECT_EQ(other.edges, fresh.edges) << "z = " << z;
    EXPECT_EQ(other.tops, fresh.tops) << "z = " << z;
    EXPECT_EQ(other.covered, fresh.covered) << "z = " << z;
  }
  // Given itself, a cut works its edges out anew.
  planner.Cut(20.0f, first, &first);
  EXPECT_EQ(first.edges, (std::vector<float>{-2, 12}));
}

}  // namespace
}  // namespace ff

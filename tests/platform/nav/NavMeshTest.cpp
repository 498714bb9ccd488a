// The walkable surface taken from boxes, the links between tops, and the mesh queries.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavCourse.h"
#include "platform/nav/ConvexPolygon2D.h"
#include "platform/nav/NavMesh.h"

namespace ff::test {
namespace {

float OutlineArea(const NavPolygon& p) { return ConvexPolygon2D::SignedArea(p.outline); }

struct TopCase {
  std::string name;
  NavBox box;
  bool walkable;
  float topAtCentre;  // surface height over the box's centre
  float groundArea;   // area of the top's shadow on the ground
};

TEST(NavMeshBuild, TakesTheUpperFaceOfTurnedAndScaledBoxes) {
  const float c20 = std::cos(20.0f * 3.14159265f / 180.0f);
  const std::vector<TopCase> cases = {
      {"plain", Box(Vec3(1, 2, 3), Vec3(4, 1, 10)), true, 2.5f, 40.0f},
      {"scaled", Box(Vec3(0, 0, 0), Vec3(4, 1, 10), Vec3(0), Vec3(2, 3, 0.5f)), true, 1.5f, 40.0f},
      {"turned about y", Box(Vec3(0, 0, 0), Vec3(4, 1, 10), Vec3(0, 45, 0)), true, 0.5f, 40.0f},
      {"upside down", Box(Vec3(0, 0, 0), Vec3(4, 1, 10), Vec3(180, 0, 0)), true, 0.5f, 40.0f},
      // On its side the former x face is on top: 1 x 10 at height 2.
      {"on its side", Box(Vec3(0, 0, 0), Vec3(4, 1, 10), Vec3(0, 0, 90)), true, 2.0f, 10.0f},
      {"tilted 20", Box(Vec3(0, 0, 0), Vec3(4, 1, 10), Vec3(20, 0, 0)), true, 0.5f / c20, 40.0f * c20},
      {"tilted 40", Box(Vec3(0, 0, 0), Vec3(4, 1, 10), Vec3(40, 0, 0)), false, 0.0f, 0.0f},
      {"flat plate", Box(Vec3(0, 1, 0), Vec3(4, 0, 4)), true, 1.0f, 16.0f},
  };
  for (const TopCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh;
    mesh.Build({c.box});
    ASSERT_EQ(mesh.polygons().size(), c.walkable ? 1u : 0u);
    if (!c.walkable) continue;
    const NavPolygon& p = mesh.polygons()[0];
    const Vec3 centre(c.box.toWorld[3]);
    EXPECT_NEAR(p.HeightAt(Vec2(centre.x, centre.z)), c.topAtCentre, 1e-4f);
    EXPECT_NEAR(OutlineArea(p), c.groundArea, 1e-3f);
    EXPECT_GT(p.normal.y, 0.86f);
  }
}

TEST(NavMeshBuild, TurnedTopHasItsCornersWhereTheBoxIs) {
  NavMesh mesh;
  mesh.Build({Box(Vec3(10, 0, 0), Vec3(2, 1, 2), Vec3(0, 45, 0))});
  ASSERT_EQ(mesh.polygons().size(), 1u);
  const float r = std::sqrt(2.0f);
  const NavPolygon& p = mesh.polygons()[0];
  EXPECT_NEAR(p.boundsMin.x, 10 - r, 1e-4f);
  EXPECT_NEAR(p.boundsMax.x, 10 + r, 1e-4f);
  EXPECT_NEAR(p.boundsMax.y, r, 1e-4f);
  // A point inside the axis-aligned shadow but outside the diamond is snapped back onto it.
  const NavHit h = mesh.FindNearest(Vec3(10 + 1.2f, 3.0f, 1.2f));
  ASSERT_TRUE(h.hit);
  EXPECT_NEAR(h.position.x - 10 + h.position.z, r, 1e-4f);
  EXPECT_NEAR(h.position.y, 0.5f, 1e-5f);
}

struct LinkCase {
  std::string name;
  NavBox second;
  bool joined;
};

TEST(NavMeshBuild, JoinsTopsThatTouchWithinStepAndGap) {
  // The first slab spans x in [0, 10], top at 0; the default tolerances are a 0.3 step and a 0.1 gap.
  const std::vector<LinkCase> cases = {
      {"edge to edge", Slab(10, 20, 0, 10), true},
      {"overlapping", Slab(8, 20, 2, 6), true},
      {"small gap", Slab(10.05f, 20, 0, 10), true},
      {"gap", Slab(10.5f, 20, 0, 10), false},
      {"corner only touching", Slab(10, 20, 10, 20), false},
      {"small step", Slab(10, 20, 0, 10, 0.2f), true},
      {"high step", Slab(10, 20, 0, 10, 0.5f), false},
      {"stacked above", Slab(2, 8, 2, 8, 2.0f), false},
      {"ramp up to the edge", Box(Vec3(10 + 5 * 0.9659f, 5 * 0.2588f - 0.5f * 0.9659f, 5), Vec3(10, 1, 10), Vec3(0, 0, 15)),
       true},
  };
  for (const LinkCase& c : cases) {
    SCOPED_TRACE(c.name);
    NavMesh mesh;
    mesh.Build({Slab(0, 10, 0, 10), c.second});
    ASSERT_EQ(mesh.polygons().size(), 2u);
    EXPECT_EQ(mesh.regionCount(), c.joined ? 1 : 2);
    EXPECT_EQ(mesh.polygons()[0].links.size(), c.joined ? 1u : 0u);
  }
}

TEST(NavMeshQuery, NearestPointPrefersTheCloserSurfaceAndCanKeepToARegion) {
  NavMesh mesh;
  mesh.Build({Slab(0, 10, 0, 10), Slab(12, 22, 0, 10, 3.0f)});
  ASSERT_EQ(mesh.regionCount(), 2);

  const NavHit onFirst = mesh.FindNearest(Vec3(5, 0.2f, 5));
  EXPECT_EQ(onFirst.region, mesh.polygons()[0].region);
  EXPECT_NEAR(onFirst.position.y, 0.0f, 1e-5f);

  // In the air over the gap, nearer the high slab.
  const NavHit air = mesh.FindNearest(Vec3(11.5f, 3, 5));
  EXPECT_EQ(air.polygon, 1);
  EXPECT_NEAR(air.position.x, 12.0f, 1e-5f);

  const NavHit kept = mesh.FindNearest(Vec3(11.5f, 3, 5), mesh.polygons()[0].region);
  EXPECT_EQ(kept.polygon, 0);
  EXPECT_NEAR(kept.position.x, 10.0f, 1e-5f);
  EXPECT_NEAR(kept.position.z, 5.0f, 1e-5f);

  NavMesh empty;
  EXPECT_FALSE(empty.FindNearest(Vec3(0)).hit);
  EXPECT_TRUE(empty.FindPath(Vec3(0), Vec3(1)).empty());
}

// Every point of every leg lies on its own polygon (within the gap tolerance), at its height.
void ExpectPathOnMesh(const NavMesh& mesh, const NavPath& path) {
  ASSERT_GE(path.corners.size(), 2u);
  ASSERT_EQ(path.legPolygons.size(), path.corners.size() - 1);
  for (std::size_t k = 0; k + 1 < path.corners.size(); ++k) {
    const NavPolygon& p = mesh.polygons()[path.legPolygons[k]];
    for (int s = 0; s <= 10; ++s) {
      const Vec3 q = glm::mix(path.corners[k], path.corners[k + 1], s / 10.0f);
      const Vec2 g(q.x, q.z);
      EXPECT_LE(glm::length(ConvexPolygon2D::ClosestPoint(p.outline, g) - g), mesh.settings().gapTolerance + 1e-4f)
          << "leg " << k << " sample " << s;
    }
  }
}

TEST(NavMeshQuery, PathsRoundCornersOverTouchingTops) {
  // An L: along +x, then up +z, then back along -x; the straight line from start to end is off the mesh.
  NavMesh mesh;
  mesh.Build({Slab(0, 10, 0, 2), Slab(8, 10, 2, 10), Slab(0, 8, 8, 10)});
  ASSERT_EQ(mesh.regionCount(), 1);
  const NavPath path = mesh.FindPath(Vec3(1, 0, 1), Vec3(1, 0, 9));
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(path.complete);
  ExpectPathOnMesh(mesh, path);
  EXPECT_EQ(path.legPolygons.front(), 0);
  EXPECT_EQ(path.legPolygons.back(), 2);
  // The taut string hugs the inner corners (8, 2) and (8, 8): 7.07 + 6 + 7.07, less what the crossings
  // may cut within the gap tolerance.
  const float leg = std::sqrt(7.0f * 7.0f + 1.0f);
  EXPECT_LE(path.Length(), 2 * leg + 6.0f + 0.01f);
  EXPECT_GE(path.Length(), 2 * leg + 6.0f - 0.3f);
  EXPECT_NEAR(path.corners.back().x, 1.0f, 1e-5f);
  EXPECT_NEAR(path.corners.back().z, 9.0f, 1e-5f);
}

TEST(NavMeshQuery, PathToAnotherRegionEndsAtTheNearestReachablePoint) {
  NavMesh mesh;
  mesh.Build({Slab(0, 10, 0, 10), Slab(10, 20, 0, 10), Slab(25, 35, 0, 10)});
  ASSERT_EQ(mesh.regionCount(), 2);
  const NavPath path = mesh.FindPath(Vec3(2, 0, 2), Vec3(30, 0, 7));
  EXPECT_FALSE(path.complete);
  ExpectPathOnMesh(mesh, path);
  EXPECT_NEAR(path.corners.back().x, 20.0f, 1e-5f);
  EXPECT_NEAR(path.corners.back().z, 7.0f, 1e-5f);

  // High in the air above the start's own region: complete, ends below the target.
  const NavPath up = mesh.FindPath(Vec3(2, 0, 2), Vec3(15, 40, 3));
  EXPECT_TRUE(up.complete);
  EXPECT_NEAR(up.corners.back().x, 15.0f, 1e-5f);
  EXPECT_NEAR(up.corners.back().y, 0.0f, 1e-5f);
}

TEST(NavMeshQuery, PathClimbsARampWithItsHeights) {
  // A ramp tilted 15 degrees rising along +x from the slab's edge at height 0.
  const float c = std::cos(15.0f * 3.14159265f / 180.0f);
  const float s = std::sin(15.0f * 3.14159265f / 180.0f);
  NavMesh mesh;
  mesh.Build({Slab(0, 10, 0, 10), Box(Vec3(10 + 5 * c + 0.5f * s, 5 * s - 0.5f * c, 5), Vec3(10, 1, 10), Vec3(0, 0, 15))});
  ASSERT_EQ(mesh.regionCount(), 1);
  const NavPath path = mesh.FindPath(Vec3(5, 0, 5), Vec3(14, 10, 5));
  ExpectPathOnMesh(mesh, path);
  EXPECT_NEAR(path.corners.back().y, 4 * std::tan(15.0f * 3.14159265f / 180.0f), 0.05f);
}

}  // namespace
}  // namespace ff::test

// The narrow phase's shortcuts must give the full test's answers: the trigger test's "one box holds
// the other's centre" and the box test that stops at the first axis showing the boxes apart.
#include <gmock/gmock.h>

#include <vector>

#include "platform/math/Rotation.h"
#include "platform/physics/ShapeTests.h"
#include "platform/physics/WorldShape.h"

namespace ff::test {
namespace {

WorldShape BoxAt(const Vec3& center, const Vec3& half, const Vec3& euler = Vec3(0.0f)) {
  return WorldShape::Box(center, glm::mat3_cast(Rotation::Euler(euler)), half);
}

TEST(ShapeTests, ShortcutsAgreeWithTheFullBoxTest) {
  struct Case {
    const char* name;
    WorldShape a, b;
    bool overlapping;  // by more than touching
  };
  const WorldShape zone = BoxAt(Vec3(0.0f), Vec3(4.5f, 1.5f, 6.0f), Vec3(0.0f, 30.0f, 0.0f));
  const Vec3 pickup(0.6f, 0.3f, 0.3f);
  const std::vector<Case> cases = {
      {"held whole", zone, BoxAt(Vec3(1.0f, 0.0f, 1.0f), pickup), true},
      {"held whole, the other way round", BoxAt(Vec3(0.0f, 0.5f, -2.0f), pickup, Vec3(0, 45, 0)), zone, true},
      {"across the zone's edge", zone, BoxAt(Vec3(0.0f, 1.5f, 0.0f), pickup), true},
      {"faces touching", BoxAt(Vec3(0.0f), Vec3(1.0f)), BoxAt(Vec3(2.0f, 0.0f, 0.0f), Vec3(1.0f)), false},
      {"apart by a hair", BoxAt(Vec3(0.0f), Vec3(1.0f)), BoxAt(Vec3(2.001f, 0.0f, 0.0f), Vec3(1.0f)), false},
      {"apart only on an edge axis", BoxAt(Vec3(0.0f), Vec3(1.0f), Vec3(0, 45, 0)),
       BoxAt(Vec3(1.6f, 0.0f, 1.6f), Vec3(1.0f), Vec3(0, 45, 0)), false},
      {"corner into a tilted box", BoxAt(Vec3(0.0f), Vec3(1.0f), Vec3(30, 40, 0)),
       BoxAt(Vec3(1.6f, 1.0f, 0.0f), Vec3(0.5f)), true},
      // Along the zone's own axes: its x half extent is 4.5, its y half extent 1.5.
      {"centre just inside the zone, reaching out of it", zone,
       BoxAt(zone.axes[0] * 4.4f + zone.axes[1] * 1.4f, pickup, Vec3(0, 30, 0)), true},
      {"centre just outside the zone, still reaching in", zone, BoxAt(zone.axes[0] * 4.9f, pickup, Vec3(0, 30, 0)), true},
      {"centre outside and apart", zone, BoxAt(zone.axes[0] * 5.2f, pickup, Vec3(0, 30, 0)), false},
      {"a flat plate's centre inside: left to the full test", BoxAt(Vec3(0.0f), Vec3(1.0f)),
       BoxAt(Vec3(0.5f, 0.0f, 0.0f), Vec3(2.0f, 2.0f, 0.0f)), true},
      {"a flat plate's face on the box's face", BoxAt(Vec3(0.0f), Vec3(1.0f)),
       BoxAt(Vec3(0.0f, 1.0f, 0.0f), Vec3(2.0f, 0.0f, 2.0f)), false},
  };
  for (const Case& c : cases) {
    const ShapeTests::Penetration full = ShapeTests::Overlap(c.a, c.b);
    EXPECT_EQ(full.hit && full.depth > 0.0f, c.overlapping) << c.name;
    EXPECT_EQ(ShapeTests::Intersects(c.a, c.b), c.overlapping) << c.name;
    // Stopping early may only ever report a pair as further apart than the limit, never closer.
    for (const float limit : {0.0f, 0.01f, 1.0f}) {
      const ShapeTests::Penetration early = ShapeTests::Overlap(c.a, c.b, limit);
      if (full.depth >= -limit) {
        EXPECT_FLOAT_EQ(early.depth, full.depth) << c.name << " limit " << limit;
      } else {
        EXPECT_LT(early.depth, -limit) << c.name << " limit " << limit;
      }
    }
  }
}

// The trigger test tries the axes in its own order, with a corner shortcut; swept over pickups and
// boxes all round a zone's faces, edges and corners (touching, just in, just out, tilted, either way
// round), it must give the full test's answer every time.
TEST(ShapeTests, TheTriggerTestAgreesWithTheFullBoxTestAllRoundAZone) {
  const WorldShape zone = BoxAt(Vec3(0.3f, 0.0f, -0.2f), Vec3(4.5f, 1.5f, 6.0f), Vec3(0.0f, 30.0f, 0.0f));
  const WorldShape tilted = BoxAt(Vec3(0.0f), Vec3(1.0f, 2.0f, 0.5f), Vec3(20.0f, 40.0f, 10.0f));
  struct Other {
    const WorldShape* zone;
    Vec3 half;
    Vec3 euler;
  };
  const std::vector<Other> others = {
      {&zone, Vec3(0.6f, 0.3f, 0.3f), Vec3(0.0f)},
      {&zone, Vec3(0.6f, 0.3f, 0.3f), Vec3(0.0f, 75.0f, 0.0f)},
      {&zone, Vec3(0.6f, 0.3f, 0.3f), Vec3(35.0f, 10.0f, 50.0f)},
      {&zone, Vec3(4.5f, 1.5f, 6.0f), Vec3(0.0f, 30.0f, 0.0f)},
      {&tilted, Vec3(1.0f, 0.4f, 0.7f), Vec3(0.0f)},
      {&tilted, Vec3(0.005f, 1.0f, 1.0f), Vec3(0.0f, 15.0f, 0.0f)},  // thinner than the shortcuts take
  };
  int overlapping = 0, apart = 0;
  for (const Other& o : others) {
    const WorldShape& z = *o.zone;
    const Vec3 reach = z.halfExtents + o.half * 1.8f;
    for (float u = -1.1f; u <= 1.1f; u += 0.05f) {
      for (float v = -1.1f; v <= 1.1f; v += 0.1f) {
        for (float w = -1.1f; w <= 1.1f; w += 0.05f) {
          const Vec3 at = z.center + z.axes[0] * (u * reach.x) + z.axes[1] * (v * reach.y) + z.axes[2] * (w * reach.z);
          const WorldShape box = BoxAt(at, o.half, o.euler);
          for (const bool swapped : {false, true}) {
            const WorldShape& a = swapped ? box : z;
            const WorldShape& b = swapped ? z : box;
            const ShapeTests::Penetration full = ShapeTests::Overlap(a, b);
            const bool expected = full.hit && full.depth > 0.0f;
            ASSERT_EQ(ShapeTests::Intersects(a, b), expected)
                << "half " << o.half.x << " " << o.half.y << " " << o.half.z << " at " << u << " " << v << " " << w
                << (swapped ? " (swapped)" : "") << " depth " << full.depth;
            (expected ? overlapping : apart) += 1;
          }
        }
      }
    }
  }
  // Both answers come up in numbers: the sweep reaches well into and well out of the zone.
  EXPECT_GT(overlapping, 10000);
  EXPECT_GT(apart, 10000);
}

}  // namespace
}  // namespace ff::test

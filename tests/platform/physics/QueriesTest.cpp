// Ray casts against rotated boxes and capsules, the all-hits order, and what rays see by default.
#include <cmath>

#include "PhysicsFixture.h"

namespace ff::test {
namespace {

struct RayCase {
  const char* name;
  Vec3 origin, direction;
  float distance;  // expected, negative for a miss
  Vec3 normal;
};

class RayQueries : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayQueries, HitsTheShapeWhereItsRotatedSurfaceIs) {
  // A cube of half size 1 turned 45 degrees about y: a face looks along (1, 0, 1), sqrt(2) from its corner.
  Box("turned", Vec3(0, 0, 0), Vec3(2, 2, 2), false, Vec3(0, 45, 0));
  // A capsule lying along x (radius 0.5, 4 long) at height 5, and one scaled twice along its axis.
  SceneObject& cap = scene.CreateObject("capsule");
  cap.transform().SetPosition(Vec3(10, 5, 0));
  cap.AddComponent<CapsuleCollider>(0.5f, 4.0f, 0);
  SceneObject& tilted = scene.CreateObject("tilted");
  tilted.transform().SetPosition(Vec3(-10, 0, 10));
  tilted.transform().SetEulerAngles(Vec3(0, 0, 90));  // its y axis now lies along -x
  tilted.transform().SetLocalScale(Vec3(1, 2, 1));
  tilted.AddComponent<CapsuleCollider>(0.5f, 2.0f, 1);
  const RayCase& c = GetParam();
  const auto hits = world.RaycastAll(c.origin, c.direction);
  if (c.distance < 0.0f) {
    EXPECT_TRUE(hits.empty());
    return;
  }
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_NEAR(hits[0].distance, c.distance, 1e-4f);
  EXPECT_NEAR(glm::length(hits[0].normal - c.normal), 0.0f, 1e-4f);
  EXPECT_NEAR(glm::length(hits[0].point - (c.origin + SafeNormalize(c.direction) * c.distance)), 0.0f, 1e-4f);
}

const float R2 = std::sqrt(2.0f);
INSTANTIATE_TEST_SUITE_P(
    Shapes, RayQueries,
    ::testing::Values(
        RayCase{"BoxTurnedFace", Vec3(0.3f, 0, 10), Vec3(0, 0, -1), 10.0f - (R2 - 0.3f), Vec3(0.70711f, 0, 0.70711f)},
        RayCase{"BoxTopFromAbove", Vec3(0.2f, 10, 0), Vec3(0, -1, 0), 9.0f, Vec3(0, 1, 0)},
        RayCase{"BoxMissPastCorner", Vec3(1.5f, 10, 0), Vec3(0, -1, 0), -1.0f, Vec3(0)},
        RayCase{"CapsuleSide", Vec3(10.5f, 0, 0), Vec3(0, 1, 0), 4.5f, Vec3(0, -1, 0)},
        RayCase{"CapsuleCapEnd", Vec3(20, 5, 0), Vec3(-2, 0, 0), 8.0f, Vec3(1, 0, 0)},
        RayCase{"CapsuleBeyondCap", Vec3(12.3f, 0, 0), Vec3(0, 1, 0), -1.0f, Vec3(0)},
        RayCase{"ScaledTiltedCapsuleCap", Vec3(-20, 0, 10), Vec3(1, 0, 0), 8.0f, Vec3(-1, 0, 0)},
        RayCase{"StartInsideIsDistanceZero", Vec3(0, 0.5f, 0), Vec3(0, -1, 0), 0.0f, Vec3(0, 1, 0)}),
    [](const ::testing::TestParamInfo<RayCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, RaycastAllReturnsEveryHitNearestFirstIncludingTriggersAndBodies) {
  Box("low", Vec3(0, 0, 0), Vec3(4, 1, 4));
  Box("coin", Vec3(0, 3, 0), Vec3(1, 1, 1), true);
  Box("high", Vec3(0, 6, 0), Vec3(4, 1, 4));
  SceneObject& runner = Runner("runner", Vec3(0, 8, 0), true);
  (void)runner;
  Step();
  std::vector<RaycastHit> hits;
  world.RaycastAll(Vec3(0, 20, 0), Vec3(0, -1, 0), std::numeric_limits<float>::infinity(), hits);
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.collider->gameObject().name());
  EXPECT_EQ(names, (std::vector<std::string>{"runner", "high", "coin", "low"}));
  EXPECT_NEAR(hits[1].distance, 13.5f, 1e-4f);
  // A limited ray stops short; rays can be told to skip triggers.
  EXPECT_EQ(world.RaycastAll(Vec3(0, 20, 0), Vec3(0, -1, 0), 13.0f).size(), 1u);
  world.SetQueriesHitTriggers(false);
  EXPECT_EQ(world.RaycastAll(Vec3(0, 20, 0), Vec3(0, -1, 0)).size(), 3u);
}

TEST_F(PhysicsTest, RaysSeeStaticsMovedOrDisabledAfterTheNextStep) {
  SceneObject& box = Box("box", Vec3(0, 0, 0), Vec3(1, 1, 1));
  EXPECT_EQ(world.RaycastAll(Vec3(0, 5, 0), Vectors::Down).size(), 1u);  // seen before any step
  box.transform().SetPosition(Vec3(0, 2, 0));
  Step();
  ASSERT_EQ(world.RaycastAll(Vec3(0, 5, 0), Vectors::Down).size(), 1u);
  EXPECT_NEAR(world.RaycastAll(Vec3(0, 5, 0), Vectors::Down)[0].distance, 2.5f, 1e-4f);
  box.GetComponent<Collider>()->SetEnabled(false);
  EXPECT_TRUE(world.RaycastAll(Vec3(0, 5, 0), Vectors::Down).empty());
  box.SetActive(false);
  box.GetComponent<Collider>()->SetEnabled(true);
  EXPECT_TRUE(world.RaycastAll(Vec3(0, 5, 0), Vectors::Down).empty());
}

TEST_F(PhysicsTest, StaticsMovedThroughTheirParentOrReparentedFollowFromTheNextStep) {
  // Bonus walls drop as a row: the tween moves their shared parent, not each wall.
  SceneObject& row = scene.CreateObject("row");
  row.transform().SetPosition(Vec3(0, 10, 0));
  std::vector<SceneObject*> walls;
  for (int i = 0; i < 3; ++i) {
    SceneObject& w = scene.CreateObject("wall" + std::to_string(i), &row);
    w.transform().SetLocalPosition(Vec3(i * 4.0f, 0, 0));
    w.AddComponent<BoxCollider>(Vec3(2, 2, 0.5f)).SetIsTrigger(true);
    walls.push_back(&w);
  }
  SceneObject& runner = Runner("runner", Vec3(4, 0, 0), true);
  Log(runner);
  Step();
  EXPECT_TRUE(log.empty());
  row.transform().SetPosition(Vec3(0, 1, 0));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"runner: TE wall1"}));
  EXPECT_NEAR(world.RaycastAll(Vec3(8, 5, 0), Vectors::Down)[0].distance, 3.0f, 1e-4f);
  // Moved to another parent that stands elsewhere, the wall goes with it.
  SceneObject& away = scene.CreateObject("away");
  away.transform().SetPosition(Vec3(100, 0, 0));
  walls[1]->transform().SetParent(&away.transform(), false);
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"runner: TE wall1", "runner: TX wall1"}));
  EXPECT_EQ(world.RaycastAll(Vec3(104, 5, 0), Vectors::Down).size(), 1u);
  // Under a body it is no longer static: it moves with that body.
  SceneObject& carrier = scene.CreateObject("carrier");
  Rigidbody& rb = carrier.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  walls[2]->transform().SetParent(&carrier.transform(), false);
  Step();
  EXPECT_EQ(walls[2]->GetComponent<Collider>()->attachedRigidbody(), &rb);
  rb.SetVelocity(Vec3(0, 0, 50));
  Step(10);
  EXPECT_EQ(world.RaycastAll(Vec3(8, 5, 10), Vectors::Down).size(), 1u);
  scene.Destroy(row);
  Step();
  EXPECT_EQ(world.colliderCount(), 3);
}

// Statics are looked at only when something tells the world they may have changed; each case is an
// edit that must still be told after the edits before it.
TEST_F(PhysicsTest, StaticsFollowEveryLaterEditAfterEditsThatChangedNothing) {
  SceneObject& top = scene.CreateObject("top");
  SceneObject& mid = scene.CreateObject("mid", &top);
  SceneObject& box = Box("box", Vec3(0, 0, 0), Vec3(2, 1, 2));
  box.transform().SetParent(&mid.transform(), true);
  SceneObject& pair = Box("pair", Vec3(20, 0, 0), Vec3(2, 1, 2));
  BoxCollider& second = pair.AddComponent<BoxCollider>(Vec3(2, 1, 2));
  second.SetCenter(Vec3(0, 4, 0));
  auto topAt = [&](float x) {
    const std::vector<RaycastHit> hits = world.RaycastAll(Vec3(x, 50, 0), Vectors::Down);
    return hits.empty() ? -1.0f : 50.0f - hits[0].distance;
  };
  Step();
  EXPECT_NEAR(topAt(0), 0.5f, 1e-4f);
  // An edit to the pose it had: nothing moves, and the next move from two levels up is still seen.
  box.transform().SetPosition(Vec3(0, 0, 0));
  Step();
  top.transform().SetPosition(Vec3(0, 3, 0));
  Step();
  EXPECT_NEAR(topAt(0), 3.5f, 1e-4f);
  mid.transform().SetLocalPosition(Vec3(0, 1, 0));
  top.transform().SetPosition(Vec3(0, 0, 0));  // two edits before one step
  Step();
  EXPECT_NEAR(topAt(0), 1.5f, 1e-4f);
  // Two colliders share one transform: the one left after the other goes still follows it.
  EXPECT_NEAR(topAt(20), 4.5f, 1e-4f);
  pair.GetComponent<BoxCollider>()->SetEnabled(false);
  Step();
  pair.transform().SetPosition(Vec3(20, 2, 0));
  Step();
  EXPECT_NEAR(topAt(20), 6.5f, 1e-4f);
  // Carried by a body for a while and static again once the body goes, it follows its edits.
  Rigidbody& rb = mid.AddComponent<Rigidbody>();
  rb.SetIsKinematic(true);
  Step();
  EXPECT_EQ(box.GetComponent<Collider>()->attachedRigidbody(), &rb);
  scene.Destroy(rb);
  Step();
  EXPECT_EQ(box.GetComponent<Collider>()->attachedRigidbody(), nullptr);
  box.transform().SetLocalPosition(Vec3(0, 5, 0));
  Step();
  EXPECT_NEAR(topAt(0), 6.5f, 1e-4f);
}

TEST_F(PhysicsTest, SlantedRayThroughManyColumnsFindsFarBoxes) {
  for (int i = 0; i < 20; ++i) Box("b" + std::to_string(i), Vec3(i * 10.0f, 0, i * 7.0f), Vec3(1, 1, 1));
  const Vec3 dir = SafeNormalize(Vec3(10, 0, 7));
  EXPECT_EQ(world.RaycastAll(Vec3(-5 * 10.0f, 0, -5 * 7.0f), dir).size(), 20u);
  EXPECT_EQ(world.RaycastAll(Vec3(190, 0, 133), -dir, 5.0f).size(), 1u);
}

}  // namespace
}  // namespace ff::test

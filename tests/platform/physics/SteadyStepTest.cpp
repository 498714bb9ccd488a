// What the step leaves out or keeps to stay cheap must not change what is reported: trigger pairs
// across the sub-steps of a fast body, shared parents of statics coming and going in any order, and
// the remembered component casts that contacts use.
#include <algorithm>
#include <string>
#include <vector>

#include "PhysicsFixture.h"
#include "platform/core/ComponentCast.h"

namespace ff::test {
namespace {

struct SweepCase {
  const char* name;
  float zMin, zMax;  // the trigger's extent along the runner's path
};

class TriggerSweep : public PhysicsTest, public ::testing::WithParamInterface<SweepCase> {};

// A runner at 48 units/s takes several sub-steps whenever its path meets a shape; a trigger pair
// that touched on an early sub-step is not tested again until the last one. Each start and end must
// still fall in the step where the runner's end-of-step place (or its path, for a thin gate) says.
TEST_P(TriggerSweep, StartsAndEndsFallInTheStepsThePathSays) {
  const SweepCase& c = GetParam();
  Box("zone", Vec3(0, 1, (c.zMin + c.zMax) * 0.5f), Vec3(4, 2, c.zMax - c.zMin), true);
  SceneObject& runner = Runner("runner", Vec3(0, 0, 0), false, false);
  ContactLog& l = Log(runner);
  l.driving = true;
  l.drive = Vec3(0, 0, 48);
  int entered = -1, left = -1, subStepped = 0;
  float zBefore = 0.0f;
  for (int step = 0; step < 40; ++step) {
    const std::size_t before = log.size();
    Step();
    subStepped += world.lastSubSteps() > 1 ? 1 : 0;
    const float z = runner.transform().position().z;
    for (std::size_t i = before; i < log.size(); ++i) {
      if (log[i] == "runner: TE zone") entered = step;
      if (log[i] == "runner: TX zone") left = step;
    }
    // The capsule reaches 0.5 ahead of and behind its feet. It enters in the first step whose path
    // reaches the zone, and leaves in the first step that ends with it wholly past the zone.
    if (z + 0.5f > c.zMin && zBefore + 0.5f <= c.zMin) {
      EXPECT_EQ(entered, step) << "z " << z;
    }
    if (z - 0.5f > c.zMax && zBefore - 0.5f <= c.zMax) {
      EXPECT_EQ(left, step) << "z " << z;
    }
    zBefore = z;
  }
  EXPECT_GT(subStepped, 0);
  EXPECT_EQ(Count("runner: TE zone"), 1u);
  EXPECT_EQ(Count("runner: TX zone"), 1u);
  EXPECT_LE(entered, left);
}

INSTANTIATE_TEST_SUITE_P(PhysicsTest, TriggerSweep,
                         ::testing::Values(SweepCase{"ThinGatePassedWithinOneStep", 5.3f, 5.35f},
                                           SweepCase{"GateLeftWithinTheStepItWasEntered", 5.3f, 5.6f},
                                           SweepCase{"LongZoneHeldForManySteps", 2.3f, 12.1f}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_F(PhysicsTest, StaticsUnderManyParentsFollowTheirOwnParentWhateverOrderTheyComeAndGo) {
  // Each wall has a parent of its own; the shared-parent records are looked up by the parent.
  constexpr int Count = 24;
  std::vector<SceneObject*> parents, walls;
  for (int i = 0; i < Count; ++i) {
    // Created in an order unrelated to their places, so their records are not made in a tidy order.
    const int at = (i * 7) % Count;
    SceneObject& p = scene.CreateObject("parent" + std::to_string(at));
    p.transform().SetPosition(Vec3(at * 10.0f, 0, 0));
    SceneObject& w = scene.CreateObject("wall" + std::to_string(at), &p);
    w.transform().SetLocalPosition(Vec3(0, 1, 0));
    w.AddComponent<BoxCollider>(Vec3(2, 2, 2));
    parents.push_back(&p);
    walls.push_back(&w);
  }
  Step();
  // Every third parent goes, the rest move up by their own index; then new walls take new parents.
  for (int i = 0; i < Count; i += 3) scene.Destroy(*parents[i]);
  Step();
  for (int i = 0; i < Count; ++i) {
    if (i % 3 != 0) parents[i]->transform().SetPosition(parents[i]->transform().position() + Vec3(0, 10.0f + i, 0));
  }
  SceneObject& late = scene.CreateObject("late");
  late.transform().SetPosition(Vec3(-50, 0, 0));
  SceneObject& lateWall = scene.CreateObject("lateWall", &late);
  lateWall.AddComponent<BoxCollider>(Vec3(2, 2, 2));
  Step();
  for (int i = 0; i < Count; ++i) {
    const int at = (i * 7) % Count;
    const std::vector<RaycastHit> hits = world.RaycastAll(Vec3(at * 10.0f, 100, 0), Vectors::Down);
    if (i % 3 == 0) {
      EXPECT_TRUE(hits.empty()) << "wall" << at;
      continue;
    }
    ASSERT_EQ(hits.size(), 1u) << "wall" << at;
    EXPECT_EQ(&hits[0].collider->gameObject(), walls[i]);
    // Top of the wall: parent height (10 + i), local 1 up, half size 1.
    EXPECT_NEAR(hits[0].distance, 100.0f - (10.0f + i + 2.0f), 1e-3f) << "wall" << at;
  }
  EXPECT_EQ(world.RaycastAll(Vec3(-50, 100, 0), Vectors::Down).size(), 1u);
}

// A component kind of its own, derived from a behaviour through Cloneable like the game's.
class Marker : public Cloneable<Marker> {};

TEST_F(PhysicsTest, RememberedCastsAnswerAsTheLanguagesCastAndTheObjectsOwnLookup) {
  SceneObject& o = scene.CreateObject("mixed");
  o.AddComponent<BoxCollider>();
  Rigidbody& first = o.AddComponent<Rigidbody>();
  o.AddComponent<Marker>();
  o.AddComponent<SphereCollider>();
  // Asked twice each: once to learn the kind, once from what was learned.
  for (int round = 0; round < 2; ++round) {
    for (const auto& c : o.components()) {
      EXPECT_EQ(ComponentCast<Behaviour>::Of(c.get()), dynamic_cast<Behaviour*>(c.get()));
      EXPECT_EQ(ComponentCast<Rigidbody>::Of(c.get()), dynamic_cast<Rigidbody*>(c.get()));
      EXPECT_EQ(ComponentCast<Collider>::Of(c.get()), dynamic_cast<Collider*>(c.get()));
    }
    EXPECT_EQ(ComponentCast<Rigidbody>::In(o), &first);
    EXPECT_EQ(ComponentCast<Collider>::In(o), o.GetComponent<Collider>());
    EXPECT_EQ(ComponentCast<Marker>::In(o), o.GetComponent<Marker>());
  }
  EXPECT_EQ(ComponentCast<Behaviour>::Of(nullptr), nullptr);
  // A destroyed component is passed over, as the object's own lookup does, until it is gone.
  scene.Destroy(*o.GetComponent<BoxCollider>());
  EXPECT_EQ(ComponentCast<Collider>::In(o), o.GetComponent<Collider>());
  Step();
  EXPECT_EQ(ComponentCast<Collider>::In(o), o.GetComponent<Collider>());
  EXPECT_NE(ComponentCast<Collider>::In(o), nullptr);
}

}  // namespace
}  // namespace ff::test

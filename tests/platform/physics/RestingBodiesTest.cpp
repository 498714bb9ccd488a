// A kinematic body lying still is not re-tested and keeps its contacts; anything that could change a
// contact must wake it. And a fast body with nothing in its path moves without sub-steps, but never
// through something that is in its path.
#include <gmock/gmock.h>

#include <functional>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace ff::test {
namespace {

SceneObject& Pickup(Scene& scene, const std::string& name, const Vec3& pos) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(pos);
  o.AddComponent<BoxCollider>(Vec3(1.0f)).SetIsTrigger(true);
  o.AddComponent<Rigidbody>().SetIsKinematic(true);
  return o;
}

// A pickup at rest inside a static trigger zone and overlapping a second resting pickup. Each edit
// below must end (or keep) the contacts it should, though the pickup was at rest before it.
TEST_F(PhysicsTest, AnEditWakesARestingPickupAndEndsTheContactsItShould) {
  struct Case {
    const char* name;
    std::function<void(SceneObject& pickup, SceneObject& zone, SceneObject& other, PhysicsWorld& world)> edit;
    bool zoneEnds;
    bool otherEnds;
  };
  const std::vector<Case> cases = {
      {"nothing", [](SceneObject&, SceneObject&, SceneObject&, PhysicsWorld&) {}, false, false},
      {"moved away by the game",
       [](SceneObject& p, SceneObject&, SceneObject&, PhysicsWorld&) { p.transform().SetPosition(Vec3(0.0f, 50.0f, 0.0f)); },
       true, true},
      {"moved away by its parent",
       [](SceneObject& p, SceneObject&, SceneObject&, PhysicsWorld&) {
         SceneObject& holder = p.scene().CreateObject("holder");
         p.transform().SetParent(&holder.transform(), true);
         holder.transform().SetPosition(Vec3(0.0f, 50.0f, 0.0f));
       },
       true, true},
      {"given a velocity", [](SceneObject& p, SceneObject&, SceneObject&,
                              PhysicsWorld&) { p.GetComponent<Rigidbody>()->SetVelocity(Vec3(0.0f, 1000.0f, 0.0f)); },
       true, true},
      {"shrunk", [](SceneObject& p, SceneObject&, SceneObject&,
                    PhysicsWorld&) { p.GetComponent<BoxCollider>()->SetSize(Vec3(0.01f)); },
       false, true},  // still inside the zone, no longer reaching the other pickup
      {"collisions off", [](SceneObject& p, SceneObject&, SceneObject&,
                            PhysicsWorld&) { p.GetComponent<Rigidbody>()->SetDetectCollisions(false); },
       true, true},
      {"told to ignore the zone",
       [](SceneObject& p, SceneObject& z, SceneObject&, PhysicsWorld& w) {
         w.IgnoreCollision(*p.GetComponent<Collider>(), *z.GetComponent<Collider>());
       },
       true, false},
      {"the zone moved away", [](SceneObject&, SceneObject& z, SceneObject&,
                                 PhysicsWorld&) { z.transform().SetPosition(Vec3(0.0f, -50.0f, 0.0f)); },
       true, false},
      {"the other pickup moved away", [](SceneObject&, SceneObject&, SceneObject& o,
                                         PhysicsWorld&) { o.transform().SetPosition(Vec3(0.0f, -50.0f, 0.0f)); },
       false, true},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Vec3 at(static_cast<float>(i) * 100.0f, 0.0f, 0.0f);
    SceneObject& zone = Box("zone" + std::to_string(i), at, Vec3(6.0f), true);
    SceneObject& pickup = Pickup(scene, "pickup" + std::to_string(i), at);
    SceneObject& other = Pickup(scene, "other" + std::to_string(i), at + Vec3(0.6f, 0.0f, 0.0f));
    Log(pickup, "p" + std::to_string(i) + ": ");
    Step(5);  // touching, then at rest for a few steps
    ASSERT_EQ(Count("p" + std::to_string(i) + ": TE " + zone.name()), 1u) << cases[i].name;
    ASSERT_EQ(Count("p" + std::to_string(i) + ": TE " + other.name()), 1u) << cases[i].name;
    cases[i].edit(pickup, zone, other, world);
    Step(3);
    const std::string p = "p" + std::to_string(i) + ": ";
    EXPECT_EQ(Count(p + "TX " + zone.name()), cases[i].zoneEnds ? 1u : 0u) << cases[i].name;
    EXPECT_EQ(Count(p + "TX " + other.name()), cases[i].otherEnds ? 1u : 0u) << cases[i].name;
    EXPECT_EQ(Count(p + "TE " + zone.name()), 1u) << cases[i].name;  // no flicker either way
  }
}

// A static that appears on, or moves onto, a pickup lying still is met in the next step, as it would
// be by a pickup that moves.
TEST_F(PhysicsTest, AStaticPlacedOrMovedOntoARestingPickupIsMet) {
  SceneObject& pickup = Pickup(scene, "pickup", Vec3(0.0f));
  Log(pickup, "p: ");
  SceneObject& wall = Box("wall", Vec3(20.0f, 0.0f, 0.0f), Vec3(2.0f), true);
  Step(5);
  EXPECT_TRUE(log.empty());
  wall.transform().SetPosition(Vec3(0.5f, 0.0f, 0.0f));
  Step();
  EXPECT_EQ(Count("p: TE wall"), 1u);
  Box("gate", Vec3(0.0f, 0.5f, 0.0f), Vec3(2.0f), true);
  Step();
  EXPECT_EQ(Count("p: TE gate"), 1u);
  Step(20);
  EXPECT_THAT(log, testing::ElementsAre("p: TE wall", "p: TE gate"));
}

// A kinematic body that turns dynamic (or back) is re-tested under the new kind's rules at once.
TEST_F(PhysicsTest, ARestingBodyThatChangesKindIsRetested) {
  Box("ground", Vec3(0.0f, -0.5f, 0.0f), Vec3(10.0f, 1.0f, 10.0f));
  SceneObject& crate = Runner("crate", Vec3(0.0f, -0.002f, 0.0f), true, false);
  Log(crate, "c: ");
  Step(5);
  EXPECT_TRUE(log.empty());  // kinematic against static: no collision
  crate.GetComponent<Rigidbody>()->SetIsKinematic(false);
  Step();
  EXPECT_EQ(Count("c: CE ground"), 1u);
  crate.GetComponent<Rigidbody>()->SetIsKinematic(true);
  Step(3);
  EXPECT_EQ(Count("c: CX ground"), 1u);
}

// A resting body that gains a part, loses one, or is removed and its slot taken by another body: a
// runner swept past afterwards meets exactly the parts that are there, where they lie.
TEST_F(PhysicsTest, PartsGivenToOrTakenFromARestingBodyAreMetWhereTheyLie) {
  SceneObject& holder = Pickup(scene, "first", Vec3(0.0f, 0.5f, 0.0f));
  SceneObject& runner = Runner("runner", Vec3(-20.0f, 0.0f, 0.0f), true, false);
  Log(runner, "r: ");
  Step(3);  // the holder rests
  SceneObject& second = Box("second", Vec3(4.0f, 0.5f, 0.0f), Vec3(1.0f), true);
  second.transform().SetParent(&holder.transform(), true);
  Step(3);  // retested with its new part, then at rest again
  scene.Destroy(*holder.GetComponent<BoxCollider>());
  Step(3);
  // The runner sweeps along x through where both parts were.
  auto sweep = [&](float to) {
    Rigidbody& body = *runner.GetComponent<Rigidbody>();
    body.SetVelocity(Vec3(50.0f, 0.0f, 0.0f));
    while (runner.transform().position().x < to) Step();
    body.SetVelocity(Vec3(0.0f));
  };
  sweep(10.0f);
  EXPECT_THAT(log, testing::ElementsAre("r: TE second", "r: TX second"));
  // The holder's body goes; a new body takes its slot and a part of its own, resting where the
  // runner comes back through.
  log.clear();
  scene.Destroy(*holder.GetComponent<Rigidbody>());
  Step(2);
  Pickup(scene, "third", Vec3(14.0f, 0.5f, 0.0f));
  Step(3);
  sweep(20.0f);
  EXPECT_THAT(log, testing::ElementsAre("r: TE third", "r: TX third"));
}

// A collider belongs to the nearest body above it as bodies come and go, with no other collider
// registering meanwhile: a static part becomes a body's part, and a static again.
TEST_F(PhysicsTest, AColliderFollowsTheNearestBodyAsBodiesComeAndGo) {
  SceneObject& gate = Box("gate", Vec3(0.0f), Vec3(4.0f), true);
  Log(gate, "g: ");
  SceneObject& crate = scene.CreateObject("crate");
  SceneObject& part = Box("part", Vec3(0.0f), Vec3(1.0f));
  part.transform().SetParent(&crate.transform(), true);
  Step(2);
  EXPECT_TRUE(log.empty());  // two statics never touch
  crate.AddComponent<Rigidbody>().SetIsKinematic(true);
  Step(2);
  EXPECT_THAT(log, testing::ElementsAre("g: TE part"));
  part.AddComponent<Rigidbody>().SetIsKinematic(true);  // a nearer body takes the part over
  Step(2);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(part.GetComponent<Collider>()->attachedRigidbody(), part.GetComponent<Rigidbody>());
  scene.Destroy(*part.GetComponent<Rigidbody>());
  Step(2);
  EXPECT_EQ(log.size(), 1u);  // back to the crate's body, still touching
  scene.Destroy(*crate.GetComponent<Rigidbody>());
  Step(2);
  EXPECT_THAT(log, testing::ElementsAre("g: TE part", "g: TX part"));
}

// Far above a thin plate, a body falling at 200 units/s takes one sub-step per step; near it, the
// sub-steps return, so it lands on the plate instead of passing it.
TEST_F(PhysicsTest, AFastBodyWithAClearPathSkipsSubStepsButNeverPassesAThinPlate) {
  Box("plate", Vec3(0.0f, -0.05f, 0.0f), Vec3(10.0f, 0.1f, 10.0f));
  SceneObject& faller = Runner("faller", Vec3(0.0f, 100.0f, 0.0f), false, false);
  Log(faller, "f: ");
  Rigidbody& body = *faller.GetComponent<Rigidbody>();
  body.SetVelocity(Vec3(0.0f, -200.0f, 0.0f));
  Step();
  EXPECT_EQ(world.lastSubSteps(), 1);
  int most = 0;
  for (int i = 0; i < 40; ++i) {
    Step();
    most = std::max(most, world.lastSubSteps());
  }
  EXPECT_GT(most, 1);
  EXPECT_EQ(Count("f: CE plate"), 1u);
  EXPECT_GE(faller.transform().position().y, -0.01f);
}

}  // namespace
}  // namespace ff::test

// Resting pickups (kinematic trigger bodies) are paired up by a sweep rather than one by one, and body
// shapes are reused while their pose stays: neither may lose a contact nor show a stale shape.
#include <gmock/gmock.h>

#include <limits>
#include <string>
#include <vector>

#include "PhysicsFixture.h"

namespace ff::test {
namespace {

SceneObject& Pickup(Scene& scene, const std::string& name, const Vec3& pos, const Vec3& size) {
  SceneObject& o = scene.CreateObject(name);
  o.transform().SetPosition(pos);
  o.AddComponent<BoxCollider>(size).SetIsTrigger(true);
  o.AddComponent<Rigidbody>().SetIsKinematic(true);
  return o;
}

// Pairs of unit pickups, one placed relative to an anchor: the ones that overlap it (barely, on the
// same x, stacked above) start exactly one contact; the ones apart, even by less than the contact
// offset, start none. Many far-away pickups around them keep the sweep honest.
TEST_F(PhysicsTest, RestingPickupsThatTouchAreFoundAndTheOthersAreNot) {
  struct Case {
    const char* name;
    Vec3 offset;
    bool touches;
  };
  const std::vector<Case> cases = {
      {"overlapping", Vec3(0.5f, 0.0f, 0.0f), true},
      {"same x, overlapping in z", Vec3(0.0f, 0.0f, 0.8f), true},
      {"barely overlapping", Vec3(0.995f, 0.0f, 0.0f), true},
      {"a gap below the contact offset", Vec3(1.005f, 0.0f, 0.0f), false},  // triggers need overlap
      {"stacked above", Vec3(0.3f, 0.9f, 0.2f), true},
      {"just apart in x", Vec3(1.05f, 0.0f, 0.0f), false},
      {"above but apart in z", Vec3(0.0f, 0.5f, 1.05f), false},
      {"same x, far in y", Vec3(0.0f, 3.0f, 0.0f), false},
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const Vec3 anchor(static_cast<float>(i) * 20.0f, 0.0f, 0.0f);
    SceneObject& a = Pickup(scene, "anchor" + std::to_string(i), anchor, Vec3(1.0f));
    Log(a, "a" + std::to_string(i) + ": ");
    Pickup(scene, cases[i].name, anchor + cases[i].offset, Vec3(1.0f));
  }
  for (int k = 0; k < 60; ++k) {
    Pickup(scene, "far" + std::to_string(k), Vec3(static_cast<float>(k) * 2.3f + 5.0f, -30.0f, 7.0f),
           Vec3(1.0f));
  }
  Step(3);
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string enter = "a" + std::to_string(i) + ": TE " + cases[i].name;
    EXPECT_EQ(Count(enter), cases[i].touches ? 1u : 0u) << cases[i].name;
  }
  // Resting contacts stay: no exit while nothing moves.
  for (const std::string& e : log) EXPECT_EQ(e.find(": TX"), std::string::npos) << e;
}

// A runner moving through resting pickups meets each once, and the pickups it pushed past end once.
TEST_F(PhysicsTest, ARunnerThroughARowOfPickupsEntersAndLeavesEachOnce) {
  Box("ground", Vec3(0.0f, -0.5f, 20.0f), Vec3(4.0f, 1.0f, 60.0f));
  SceneObject& runner = Runner("runner", Vec3(0.0f, 0.0f, 0.0f), false, false);
  ContactLog& driver = Log(runner, "r: ");
  driver.driving = true;
  driver.drive = Vec3(0.0f, 0.0f, 8.0f);
  for (int k = 0; k < 10; ++k) Pickup(scene, "p" + std::to_string(k), Vec3(0.0f, 1.0f, 3.0f + 3.0f * k), Vec3(1.0f));
  Step(250);  // 5 s at 8 m/s: 40 m, past the last pickup at 30 m
  for (int k = 0; k < 10; ++k) {
    EXPECT_EQ(Count("r: TE p" + std::to_string(k)), 1u) << k;
    EXPECT_EQ(Count("r: TX p" + std::to_string(k)), 1u) << k;
  }
}

// A ray sees a body where the game last put it, whatever the edit: its own pose, its parent's, its size.
TEST_F(PhysicsTest, RaysSeeABodyAfterEveryKindOfEditWithoutAStep) {
  SceneObject& holder = scene.CreateObject("holder");
  SceneObject& wing = Pickup(scene, "wing", Vec3(0.0f), Vec3(1.0f));
  wing.transform().SetParent(&holder.transform(), false);
  Step();
  auto distance = [&](const Vec3& from) {
    std::vector<RaycastHit> hits;
    world.RaycastAll(from, Vec3(0.0f, -1.0f, 0.0f), std::numeric_limits<float>::infinity(), hits);
    return hits.empty() ? -1.0f : hits.front().distance;
  };
  EXPECT_NEAR(distance(Vec3(0.0f, 10.0f, 0.0f)), 9.5f, 1e-4f);
  holder.transform().SetPosition(Vec3(0.0f, 2.0f, 0.0f));  // through the parent
  EXPECT_NEAR(distance(Vec3(0.0f, 10.0f, 0.0f)), 7.5f, 1e-4f);
  wing.transform().SetLocalPosition(Vec3(5.0f, 0.0f, 0.0f));  // its own pose
  EXPECT_FLOAT_EQ(distance(Vec3(0.0f, 10.0f, 0.0f)), -1.0f);
  EXPECT_NEAR(distance(Vec3(5.0f, 10.0f, 0.0f)), 7.5f, 1e-4f);
  wing.GetComponent<BoxCollider>()->SetSize(Vec3(1.0f, 3.0f, 1.0f));  // its size
  EXPECT_NEAR(distance(Vec3(5.0f, 10.0f, 0.0f)), 6.5f, 1e-4f);
  holder.transform().SetLocalScale(Vec3(2.0f));  // the parent's scale
  EXPECT_NEAR(distance(Vec3(10.0f, 10.0f, 0.0f)), 5.0f, 1e-4f);
  Step();
  EXPECT_NEAR(distance(Vec3(10.0f, 10.0f, 0.0f)), 5.0f, 1e-4f);
}

}  // namespace
}  // namespace ff::test

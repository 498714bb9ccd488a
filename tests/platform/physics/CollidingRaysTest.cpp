// Rays that leave out the bodies which collide with nothing, or every body: what they still see, that
// a body switched back on is seen where it is now, not where it was when it was last left out, and
// that a short ray sees what a long one sees within its reach, at the edges of shapes too.
#include "PhysicsFixture.h"

namespace ff::test {
namespace {

class CollidingRays : public PhysicsTest {
 protected:
  // A kinematic trigger item like the game's wings, optionally parented (carried) by `holder`.
  SceneObject& Item(const std::string& name, const Vec3& pos, bool detect, SceneObject* holder = nullptr) {
    SceneObject& o = Box(name, pos, Vec3(1, 1, 1), true);
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    rb.SetDetectCollisions(detect);
    if (holder != nullptr) o.transform().SetParent(&holder->transform(), true);
    return o;
  }

  enum Seen { All, Colliding, Statics };
  std::vector<std::string> Names(Seen seen, const Vec3& from, float reach = 100.0f) {
    std::vector<RaycastHit> hits;
    if (seen == Colliding) {
      world.RaycastColliding(from, Vectors::Down, reach, hits);
    } else if (seen == Statics) {
      world.RaycastStatics(from, Vectors::Down, reach, hits);
    } else {
      world.RaycastAll(from, Vectors::Down, reach, hits);
    }
    std::vector<std::string> names;
    for (const auto& h : hits) names.push_back(h.collider->gameObject().name());
    return names;
  }
};

TEST_F(CollidingRays, LeaveOutOnlyBodiesThatDetectNoCollisions) {
  Box("road", Vec3(0, 0, 0), Vec3(4, 1, 4));
  Item("lying", Vec3(0, 2, 0), true);
  Item("shed", Vec3(0, 4, 0), false);
  SceneObject& runner = Runner("runner", Vec3(0, 6, 0), true, false);
  Item("carried", Vec3(0, 9, 0), false, &runner);
  Step();
  EXPECT_EQ(Names(All, Vec3(0, 20, 0)), (std::vector<std::string>{"carried", "runner", "shed", "lying", "road"}));
  EXPECT_EQ(Names(Colliding, Vec3(0, 20, 0)), (std::vector<std::string>{"runner", "lying", "road"}));
  EXPECT_EQ(Names(Statics, Vec3(0, 20, 0)), (std::vector<std::string>{"road"}));
  // The reach and the trigger setting still apply.
  EXPECT_EQ(Names(Colliding, Vec3(0, 20, 0), 12.5f), (std::vector<std::string>{"runner"}));
  EXPECT_TRUE(Names(Statics, Vec3(0, 20, 0), 19.0f).empty());
  world.SetQueriesHitTriggers(false);
  EXPECT_EQ(Names(Colliding, Vec3(0, 20, 0)), (std::vector<std::string>{"runner", "road"}));
}

TEST_F(CollidingRays, ABodySwitchedBackOnIsSeenWhereItHasMovedMeanwhile) {
  SceneObject& runner = Runner("runner", Vec3(0, 0, 0), true, false);
  SceneObject& item = Item("item", Vec3(0, 3, 0), false, &runner);
  Step();
  EXPECT_EQ(Names(Colliding, Vec3(0, 20, 0)), (std::vector<std::string>{"runner"}));
  // Carried off while left out of the rays, for several steps and rays.
  for (int i = 1; i <= 3; ++i) {
    runner.transform().SetPosition(Vec3(10.0f * static_cast<float>(i), 0, 0));
    Step();
    EXPECT_EQ(Names(Colliding, Vec3(10.0f * static_cast<float>(i), 20, 0)), (std::vector<std::string>{"runner"}));
  }
  item.GetComponent<Rigidbody>()->SetDetectCollisions(true);
  EXPECT_TRUE(Names(Colliding, Vec3(0, 20, 0)).empty());
  std::vector<RaycastHit> hits;
  world.RaycastColliding(Vec3(30, 20, 0), Vectors::Down, 100.0f, hits);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "item");
  EXPECT_NEAR(hits[0].distance, 16.5f, 1e-4f);
}

TEST_F(CollidingRays, AShortRaySeesWhatALongOneSeesWithinItsReach) {
  // A lying item and a rotated one: rays down their middles, along their faces and just outside,
  // with a reach that ends just short of, at and just past the top face.
  Item("lying", Vec3(0, 2, 0), true);
  SceneObject& turned = Item("turned", Vec3(6, 2, 0), true);
  turned.transform().SetRotation(Rotation::Euler(0.0f, 30.0f, 0.0f));
  Step();
  for (float x : {0.0f, 0.5f, -0.5f, 0.5001f, 0.52f, 6.0f, 6.68f, 6.7f}) {
    for (float z : {0.0f, 0.5f, 0.5f + 1e-4f}) {
      const Vec3 from(x, 5.0f, z);
      std::vector<RaycastHit> far;
      world.RaycastAll(from, Vectors::Down, 100.0f, far);
      for (float reach : {2.49f, 2.5f, 2.5001f, 3.0f}) {
        std::vector<std::string> within;
        for (const RaycastHit& h : far) {
          if (h.distance <= reach) within.push_back(h.collider->gameObject().name());
        }
        EXPECT_EQ(Names(All, from, reach), within) << "from " << x << ", " << z << " reach " << reach;
      }
    }
  }
}

}  // namespace
}  // namespace ff::test

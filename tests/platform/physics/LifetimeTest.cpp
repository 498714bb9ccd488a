// Objects destroyed or deactivated while in contact: contacts end cleanly, no callback reaches them.
#include "PhysicsFixture.h"

namespace ff::test {
namespace {

TEST_F(PhysicsTest, CallbackThatDestroysTheOtherSideStopsItsCallbacks) {
  // The side registered first hears first: the trap, which takes the runner out of the course.
  SceneObject& trap = Box("trap", Vec3(0, 1, 2), Vec3(1, 1, 1), true);
  ContactLog& t = Log(trap);
  t.onTriggerEnter = [&](Collider& other) {
    other.gameObject().SetActive(false);
    scene.Destroy(other.gameObject());
  };
  SceneObject& runner = Runner("runner", Vec3(0, 0, 0), false, false);
  ContactLog& l = Log(runner);
  l.driving = true;
  l.drive = Vec3(0, 0, 5);
  Step(40);
  EXPECT_EQ(log, (std::vector<std::string>{"trap: TE runner"}));
  EXPECT_EQ(scene.Find("runner"), nullptr);
}

TEST_F(PhysicsTest, DeactivatingOrDestroyingDuringContactEndsItOnce) {
  SceneObject& zone = Box("zone", Vec3(0, 1, 0), Vec3(4, 2, 4), true);
  Log(zone);
  SceneObject& a = Runner("a", Vec3(0, 0, 0), true);
  SceneObject& b = Runner("b", Vec3(1, 0, 0), true);
  Log(a);
  Step();
  ASSERT_EQ(Count("zone: TE a"), 1u);
  ASSERT_EQ(Count("zone: TE b"), 1u);
  a.SetActive(false);  // a's behaviours are inactive: only the zone hears the end
  Step();
  EXPECT_EQ(Count("zone: TX a"), 1u);
  EXPECT_EQ(Count("a: TX zone"), 0u);
  scene.Destroy(b);
  Step(3);
  EXPECT_EQ(Count("zone: TX b"), 0u);  // b is gone: nothing to name in the callback
  // Reactivated, a starts a new contact.
  a.SetActive(true);
  Step();
  EXPECT_EQ(Count("zone: TE a"), 2u);
  EXPECT_EQ(Count("a: TE zone"), 2u);
  EXPECT_EQ(world.colliderCount(), 2);
  EXPECT_EQ(world.bodyCount(), 1);
}

TEST_F(PhysicsTest, ReceiverDestroyedByAnEarlierCallbackOfTheSameStepHearsNothing) {
  Box("floor", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
  SceneObject& r1 = Runner("r1", Vec3(0, 0.2f, 0));
  SceneObject& r2 = Runner("r2", Vec3(5, 0.2f, 0));
  ContactLog& l1 = Log(r1);
  Log(r2);
  l1.onCollisionEnter = [&](const Collision&) {
    r2.SetActive(false);
    scene.Destroy(r2);
  };
  Step(20);
  EXPECT_EQ(log, (std::vector<std::string>{"r1: CE floor"}));
}

}  // namespace
}  // namespace ff::test

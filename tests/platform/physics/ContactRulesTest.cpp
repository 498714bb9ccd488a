// Which pairs report which contacts, exactly once per start and end, and to whom.
#include "PhysicsFixture.h"

namespace ff::test {
namespace {

struct RuleCase {
  const char* name;
  bool staticTrigger;    // the fixed side is a trigger
  bool moverHasBody;     // the moving side has a body at all (otherwise moved by hand)
  bool moverKinematic;
  bool moverTrigger;
  bool byHand;           // moved through its transform, as the game carries a kinematic wing
  const char* enter;     // what the fixed side hears on entry, "" for nothing
  const char* exit;
};

class ContactRules : public PhysicsTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ContactRules, EachPairReportsItsKindOncePerStartAndEnd) {
  const RuleCase& c = GetParam();
  SceneObject& fixed = Box("fixed", Vec3(0, 1, 5), Vec3(2, 2, 2), c.staticTrigger);
  Log(fixed, "fixed: ");
  SceneObject& mover = scene.CreateObject("mover");
  mover.transform().SetPosition(Vec3(0, 1, 0));
  mover.AddComponent<SphereCollider>(0.5f).SetIsTrigger(c.moverTrigger);
  Rigidbody* rb = nullptr;
  if (c.moverHasBody) {
    rb = &mover.AddComponent<Rigidbody>();
    rb->SetIsKinematic(c.moverKinematic);
    rb->SetUseGravity(false);
    if (!c.byHand) rb->SetVelocity(Vec3(0, 0, 5));
  }
  // 2 s at 5 units/s: from z 0 through the box at z 4..6 and out to z 10.
  for (int i = 0; i < 100; ++i) {
    if (rb == nullptr || c.byHand) mover.transform().Translate(Vec3(0, 0, 0.1f));
    Step();
  }
  EXPECT_GT(mover.transform().position().z, 9.0f);
  std::vector<std::string> expected;
  if (*c.enter != '\0') expected = {std::string("fixed: ") + c.enter + " mover", std::string("fixed: ") + c.exit + " mover"};
  EXPECT_EQ(log, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, ContactRules,
    ::testing::Values(RuleCase{"TriggerDynamic", true, true, false, false, false, "TE", "TX"},
                      RuleCase{"TriggerKinematic", true, true, true, false, false, "TE", "TX"},
                      RuleCase{"TriggerKinematicByHand", true, true, true, false, true, "TE", "TX"},
                      RuleCase{"TriggerKinematicTrigger", true, true, true, true, false, "TE", "TX"},
                      RuleCase{"TriggerNoBody", true, false, false, false, true, "", ""},
                      RuleCase{"SolidKinematic", false, true, true, false, false, "", ""},
                      RuleCase{"SolidNoBody", false, false, false, false, true, "", ""},
                      RuleCase{"SolidDynamicTrigger", false, true, false, true, false, "TE", "TX"}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, CollisionIsReportedToBothSidesWithNormalAndBody) {
  SceneObject& wall = Box("wall", Vec3(0, 1, 3), Vec3(4, 2, 0.5f));
  SceneObject& runner = Runner("runner", Vec3(0, 0, 0), false, false);
  ContactLog& rl = Log(runner);
  ContactLog& wl = Log(wall);
  rl.driving = true;
  rl.drive = Vec3(0, 0, 6);
  Rigidbody* seen = nullptr;
  wl.onCollisionEnter = [&](const Collision& c) { seen = c.rigidbody(); };
  Step(50);
  EXPECT_EQ(Count("runner: CE wall"), 1u);
  EXPECT_EQ(Count("wall: CE runner"), 1u);
  EXPECT_EQ(seen, runner.GetComponent<Rigidbody>());
  EXPECT_NEAR(rl.lastNormal.z, -1.0f, 1e-4f);  // towards the runner
  EXPECT_NEAR(wl.lastNormal.z, 1.0f, 1e-4f);
  // Stopped by the wall's face at z 2.75, the capsule's radius before it.
  EXPECT_NEAR(runner.transform().position().z, 2.25f, 0.02f);
  rl.drive = Vec3(0, 0, -6);
  Step(10);
  EXPECT_EQ(Count("runner: CX wall"), 1u);
  EXPECT_EQ(Count("wall: CX runner"), 1u);
}

TEST_F(PhysicsTest, ChildColliderReportsToItsObjectAndToTheBodysObject) {
  Box("coin", Vec3(0, 0.5f, 3), Vec3(1, 1, 1), true);
  SceneObject& root = scene.CreateObject("root");
  Rigidbody& rb = root.AddComponent<Rigidbody>();
  rb.SetUseGravity(false);
  rb.SetVelocity(Vec3(0, 0, 10));
  SceneObject& part = scene.CreateObject("part", &root);
  part.transform().SetLocalPosition(Vec3(0, 0.5f, 0));
  part.AddComponent<SphereCollider>(0.3f);
  Log(root);
  Log(part);
  Step(60);
  EXPECT_EQ(part.GetComponent<Collider>()->attachedRigidbody(), &rb);
  EXPECT_EQ(log, (std::vector<std::string>{"part: TE coin", "root: TE coin", "part: TX coin", "root: TX coin"}));
}

TEST_F(PhysicsTest, FastRunnerNeverSkipsAThinTriggerOrWall) {
  // 48 units/s moves 0.96 per step, far more than the gate or the wall is thick.
  Box("gate", Vec3(0, 1, 5.3f), Vec3(4, 2, 0.05f), true);
  Box("wall", Vec3(0, 1, 20.5f), Vec3(4, 2, 0.1f));
  SceneObject& runner = Runner("runner", Vec3(0, 0, 0), false, false);
  ContactLog& l = Log(runner);
  l.driving = true;
  l.drive = Vec3(0, 0, 48);
  Step(60);
  EXPECT_EQ(Count("runner: TE gate"), 1u);
  EXPECT_EQ(Count("runner: TX gate"), 1u);
  EXPECT_EQ(Count("runner: CE wall"), 1u);
  EXPECT_NEAR(runner.transform().position().z, 20.45f - 0.5f, 0.02f);
}

TEST_F(PhysicsTest, RunnerStandsStillOnAPlatformForTenSeconds) {
  Box("platform", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  SceneObject& runner = Runner("runner", Vec3(1, 0.5f, 2));
  Log(runner);
  Step(25);  // settle
  const Vec3 settled = runner.transform().position();
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 500; ++i) {
    Step();
    lowest = std::min(lowest, runner.transform().position().y);
    highest = std::max(highest, runner.transform().position().y);
  }
  EXPECT_NEAR(settled.y, 0.0f, 1e-3f);
  EXPECT_LT(highest - lowest, 1e-4f);  // no jitter
  EXPECT_NEAR(runner.transform().position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(runner.transform().position().z, 2.0f, 1e-5f);
  EXPECT_EQ(log, (std::vector<std::string>{"runner: CE platform"}));
  // The game's ground ray from the feet finds the platform within its 0.25.
  const auto hits = world.RaycastAll(runner.transform().position(), Vectors::Down);
  bool ground = false;
  for (const auto& h : hits) ground |= h.collider->gameObject().name() == "platform" && h.distance < 0.25f;
  EXPECT_TRUE(ground);
}

TEST_F(PhysicsTest, RunnerDrivenAlongAPlatformIsStoppedByATowerSide) {
  Box("platform", Vec3(0, -0.5f, 10), Vec3(6, 1, 30));
  Box("tower", Vec3(0, 3, 12), Vec3(6, 6, 2), false, Vec3(0, 0, 0));
  SceneObject& runner = Runner("runner", Vec3(0, 0, 0), false, false);
  ContactLog& l = Log(runner);
  l.driving = true;
  l.drive = Vec3(0, -2, 12);  // the game adds its own fall speed
  Step(100);
  EXPECT_NEAR(runner.transform().position().z, 10.5f, 0.02f);
  EXPECT_NEAR(runner.transform().position().y, 0.0f, 0.02f);
  EXPECT_EQ(Count("runner: CE tower"), 1u);
  EXPECT_EQ(Count("runner: CX tower"), 0u);
}

}  // namespace
}  // namespace ff::test

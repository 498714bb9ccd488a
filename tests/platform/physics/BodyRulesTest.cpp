// Body settings: ignored pairs, detection off, constraints, forces, and determinism.
#include "PhysicsFixture.h"

namespace ff::test {
namespace {

// The gate is a trigger spanning z 0.7 to 1.7, and the wall is solid from 2.75 to 3.25. Ignoring a
// pair that already overlaps must still close the contact, so the next step reports one exit and
// nothing after it.
TEST_F(PhysicsTest, IgnoredPairPassesThroughWithoutReportsAndEndsARunningContact) {
  SceneObject& wall = Box("wall", Vec3(0, 1, 3), Vec3(4, 2, 0.5f));
  SceneObject& gate = Box("gate", Vec3(0, 1, 1.2f), Vec3(4, 2, 1.0f), true);
  SceneObject& runner = Runner("runner", Vec3(0, 0, 0), false, false);
  ContactLog& l = Log(runner);
  l.driving = true;
  l.drive = Vec3(0, 0, 1);
  Step(30);  // well inside the gate
  ASSERT_EQ(log, (std::vector<std::string>{"runner: TE gate"}));
  world.IgnoreCollision(*runner.GetComponent<Collider>(), *gate.GetComponent<Collider>());
  // The wall is named first here, while the gate's call named the runner first; both orders have
  // to take effect.
  world.IgnoreCollision(*wall.GetComponent<Collider>(), *runner.GetComponent<Collider>());
  EXPECT_TRUE(world.GetIgnoreCollision(*wall.GetComponent<Collider>(), *runner.GetComponent<Collider>()));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"runner: TE gate", "runner: TX gate"}));
  // At 10 units a second, 50 steps of 0.02 s carry the runner about 10 units, well past the wall.
  // The log staying at two entries shows that the wall reported nothing either.
  l.drive = Vec3(0, 0, 10);
  Step(50);
  EXPECT_GT(runner.transform().position().z, 5.0f);  // straight through the wall
  EXPECT_EQ(log.size(), 2u);
  // Told to stop ignoring, the wall stops the runner on the way back.
  world.IgnoreCollision(*wall.GetComponent<Collider>(), *runner.GetComponent<Collider>(), false);
  l.drive = Vec3(0, 0, -10);
  Step(50);
  // Coming back, it rests against the far face at 3.25, held off by its own half width of 0.5. It
  // keeps driving into the wall for the remaining steps, yet the enter is reported once.
  EXPECT_NEAR(runner.transform().position().z, 3.25f + 0.5f, 0.02f);
  EXPECT_EQ(Count("runner: CE wall"), 1u);
}

TEST_F(PhysicsTest, DetectionOffFallsThroughEverythingTriggersNothingButRaysSeeIt) {
  Box("coin", Vec3(0, 2, 0), Vec3(1, 1, 1), true);
  Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  SceneObject& wing = scene.CreateObject("wing");
  wing.transform().SetPosition(Vec3(0, 4, 0));
  wing.AddComponent<BoxCollider>(Vec3(0.5f, 0.1f, 0.5f));
  Rigidbody& rb = wing.AddComponent<Rigidbody>();
  rb.SetDetectCollisions(false);
  Log(wing);
  Step(100);
  EXPECT_LT(wing.transform().position().y, -1.0f);
  EXPECT_TRUE(log.empty());
  // The ray starts 5 above the wing's centre and ends 0.2 below it, enough to cross a box 0.1
  // thick. A single hit also needs the wing to have fallen so far that the floor is no longer on
  // the ray.
  const auto hits = world.RaycastAll(wing.transform().position() + Vec3(0, 5, 0), Vectors::Down, 5.2f);
  ASSERT_EQ(hits.size(), 1u);
  EXPECT_EQ(hits[0].collider->gameObject().name(), "wing");
  // Switched back on inside the floor's space it is pushed nowhere it was not, but reports again.
  rb.SetDetectCollisions(true);
  // The speed gathered in the fall is cleared so that one step leaves the wing inside the coin,
  // which spans y 1.5 to 2.5 and is far from the floor's top at 0.
  rb.SetVelocity(Vec3(0));
  wing.transform().SetPosition(Vec3(0, 2, 0));
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"wing: TE coin"}));
}

struct FreezeCase {
  const char* name;
  RigidbodyConstraints constraints;
  // Read per axis as a flag: 0 demands no movement at all, anything else demands a clear one.
  Vec3 moves;  // 1 where the position may change under gravity and a sideways push
  bool turns;
};

class Constraints : public PhysicsTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(Constraints, FrozenAxesStayPutUnderForcesTorquesAndContacts) {
  const FreezeCase& c = GetParam();
  // A slanted ramp pushes a falling body sideways as well as up.
  Box("ramp", Vec3(0, -2, 0), Vec3(10, 1, 10), false, Vec3(0, 0, 30));
  SceneObject& o = scene.CreateObject("body");
  o.transform().SetPosition(Vec3(0, 2, 0));
  o.AddComponent<SphereCollider>(0.5f);
  Rigidbody& rb = o.AddComponent<Rigidbody>();
  rb.SetConstraints(c.constraints);
  // The ramp leans about z, so its slope pushes along x and y only. Movement along z has to come
  // from this push, which is why it has a z part.
  rb.AddForce(Vec3(3, 0, 3), ForceMode::VelocityChange);
  rb.AddTorque(Vec3(1, 2, 3), ForceMode::VelocityChange);
  const Vec3 start = o.transform().position();
  const Quat startRot = o.transform().rotation();
  Step(100);
  const Vec3 moved = o.transform().position() - start;
  for (int k = 0; k < 3; ++k) {
    // Frozen axes are compared exactly, so even a tiny drift from a contact fails. Free axes must
    // move more than 0.1, so that rounding noise cannot pass for motion.
    if (c.moves[k] == 0.0f) {
      EXPECT_EQ(moved[k], 0.0f) << "axis " << k;
    } else {
      EXPECT_GT(std::fabs(moved[k]), 0.1f) << "axis " << k;
    }
  }
  EXPECT_EQ(Rotation::Angle(startRot, o.transform().rotation()) > 1.0f, c.turns);
}

// The last argument names each run after its case, which keeps failures readable; gtest needs
// these names to be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Freeze, Constraints,
    ::testing::Values(FreezeCase{"None", RigidbodyConstraints::None, Vec3(1, 1, 1), true},
                      FreezeCase{"Y", RigidbodyConstraints::FreezePositionY, Vec3(1, 0, 1), true},
                      FreezeCase{"XZ", RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ,
                                 Vec3(0, 1, 0), true},
                      FreezeCase{"Rotation", RigidbodyConstraints::FreezeRotation, Vec3(1, 1, 1), false},
                      FreezeCase{"All", RigidbodyConstraints::FreezeAll, Vec3(0, 0, 0), false}),
    [](const ::testing::TestParamInfo<FreezeCase>& i) { return std::string(i.param.name); });

TEST_F(PhysicsTest, VelocityChangeAndDragAndKinematicMotion) {
  SceneObject& a = scene.CreateObject("a");
  Rigidbody& ra = a.AddComponent<Rigidbody>();
  ra.SetUseGravity(false);
  ra.AddForce(Vec3(0, 0, 2), ForceMode::VelocityChange);
  ra.AddForce(Vec3(0, 0, 2), ForceMode::VelocityChange);
  // Both pushes show in the velocity before any step has run, and they add up: 2 + 2 = 4.
  EXPECT_EQ(ra.velocity(), Vec3(0, 0, 4));
  Step(50);
  EXPECT_NEAR(a.transform().position().z, 4.0f, 1e-4f);
  ra.SetDrag(1.0f);
  Step(50);
  // Drag of 1 over one second leaves roughly 4 / e, about 1.5, so the bound of 2 does not depend
  // on the exact way the decay is stepped.
  EXPECT_LT(ra.velocity().z, 4.0f * 0.5f);
  // Kinematic: moves by its velocity, ignores gravity and is never pushed.
  Box("floor", Vec3(0, -0.5f, 0), Vec3(10, 1, 10));
  SceneObject& k = Runner("k", Vec3(20, -0.5f, 0), true);
  k.GetComponent<Rigidbody>()->SetVelocity(Vec3(-10, 0, 0));
  Step(50);
  EXPECT_NEAR(k.transform().position().x, 10.0f, 1e-3f);
  EXPECT_NEAR(k.transform().position().y, -0.5f, 1e-5f);
}

// Each run builds its own engine from the seed, so no state passes from one to the other. The
// boxes are 3 wide but only 1.5 apart and turned differently, which gives the capsules
// overlapping, uneven ground and many contacts to resolve.
TEST_F(PhysicsTest, SameSceneGivesBitIdenticalResults) {
  auto run = [](std::uint64_t seed) {
    Engine e(Engine::Settings{seed});
    PhysicsWorld& w = e.Service<PhysicsWorld>();
    (void)w;
    std::vector<SceneObject*> bodies;
    for (int i = 0; i < 8; ++i) {
      SceneObject& s = e.scene().CreateObject("s");
      s.transform().SetPosition(Vec3(i * 1.5f, -1, 0));
      s.transform().SetEulerAngles(Vec3(0, i * 10.0f, i * 5.0f));
      s.AddComponent<BoxCollider>(Vec3(3, 1, 3));
      SceneObject& b = e.scene().CreateObject("b");
      // The offset is drawn from the engine's own generator, so equal results also need the random
      // sequence to repeat for the same seed.
      b.transform().SetPosition(Vec3(i * 1.5f + e.random().Range(-0.5f, 0.5f), 3 + i, 0.2f * i));
      b.AddComponent<CapsuleCollider>(0.4f, 1.6f);
      b.AddComponent<Rigidbody>().AddForce(Vec3(1, 0, 0), ForceMode::VelocityChange);
      bodies.push_back(&b);
    }
    e.RunFor(3.0);
    std::vector<float> out;
    for (SceneObject* b : bodies) {
      const Vec3 p = b->transform().position();
      out.insert(out.end(), {p.x, p.y, p.z});
    }
    return out;
  };
  // The vectors hold x, y and z of the eight bodies in creation order and are compared without
  // tolerance, so a difference in the last bit of one float fails.
  EXPECT_EQ(run(7), run(7));
}

}  // namespace
}  // namespace ff::test

// Agents walking the mesh inside a running engine: chasing, edges, warps, hand-over to a body.
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "NavCourse.h"
#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace ff::test {
namespace {

// Moves its object by a fixed velocity every physics step, like a runner.
class Mover : public Cloneable<Mover> {
 public:
  explicit Mover(Vec3 velocity) : velocity_(velocity) {}
  Mover(const Mover&) = default;

 protected:
  void PhysicsStep() override { transform().Translate(velocity_ * engine().time().Delta()); }

 private:
  Vec3 velocity_;
};

// Sets its agent's destination to the target every physics step, the way a chasing enemy does.
class Chaser : public Cloneable<Chaser> {
 public:
  explicit Chaser(SceneObject& target) : target_(&target) {}
  Chaser(const Chaser&) = default;

 protected:
  void PhysicsStep() override {
    if (target_) gameObject().GetComponent<NavMeshAgent>()->SetDestination(target_->transform().position());
  }

 private:
  Ref<SceneObject> target_;
};

float Heading(const Transform& t) {
  const Vec3 f = t.forward();
  return Mathf::Repeat(std::atan2(f.x, f.z) * Mathf::Rad2Deg, 360.0f);
}

class NavMeshAgentTest : public EngineTest {
 protected:
  NavMesh& mesh = engine.Service<NavMesh>();

  // Two platforms 3 apart: the first spans x in [0, 10], the second [13, 23]; both z in [0, 10], top 0.
  void BuildTwoPlatforms() { mesh.Build({Slab(0, 10, 0, 10), Slab(13, 23, 0, 10)}); }

  NavMeshAgent& MakeAgent(const Vec3& at, float speed) {
    SceneObject& o = scene.CreateObject("Walker");
    o.transform().SetPosition(at);
    NavMeshAgent& a = o.AddComponent<NavMeshAgent>();
    a.SetSpeed(speed);
    return a;
  }
  // Frames until `steps` physics steps have run.
  void Steps(int steps) {
    int done = 0;
    while (done < steps) {
      Frame(1.0 / 60.0);
      done += engine.PhysicsStepsLastFrame();
    }
  }
};

struct ChaseTrace {
  Vec3 final;
  float worstOvershoot = 0.0f;     // how far past the first platform's edge the agent ever stood
  float gapAfterCatchUp = 0.0f;    // largest distance to the target while both were on the platform
  float headingOnPlatform = 0.0f;  // heading just before the target left the platform
  bool completeAtEnd = true;
  bool hasPathAtEnd = false;
};

ChaseTrace RunChase() {
  Engine engine{Engine::Settings{7}};
  engine.Service<NavMesh>().Build({Slab(0, 10, 0, 10), Slab(13, 23, 0, 10)});
  Scene& scene = engine.scene();
  SceneObject& target = scene.CreateObject("Target");
  target.transform().SetPosition(Vec3(6, 0, 5));
  target.AddComponent<Mover>(Vec3(2, 0, 0));
  SceneObject& walker = scene.CreateObject("Walker");
  walker.transform().SetPosition(Vec3(2, 0, 5));
  NavMeshAgent& agent = walker.AddComponent<NavMeshAgent>();
  agent.SetSpeed(5.0f);
  walker.AddComponent<Chaser>(target);

  ChaseTrace trace;
  // The target leaves the first platform after 2 s, crosses the gap and reaches the second at 3.5 s.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    engine.Frame(1.0 / 60.0);
    const Vec3 p = walker.transform().position();
    trace.worstOvershoot = std::max(trace.worstOvershoot, p.x - 10.0f);
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    const float targetX = target.transform().position().x;
    if (engine.time().Now() > 1.5 && targetX < 10.0f) {
      trace.gapAfterCatchUp = std::max(trace.gapAfterCatchUp, Distance(p, target.transform().position()));
      trace.headingOnPlatform = Heading(walker.transform());
    }
  }
  trace.final = walker.transform().position();
  trace.completeAtEnd = agent.isPathComplete();
  trace.hasPathAtEnd = agent.hasPath();
  return trace;
}

TEST(NavMeshAgentChase, CatchesATargetOnItsPlatformAndStopsAtTheEdgeWhenItLeaves) {
  const ChaseTrace t = RunChase();
  // The agent (5 u/s) starts 4 behind a 2 u/s target and draws level after 1.33 s.
  EXPECT_LT(t.gapAfterCatchUp, 1e-3f);
  EXPECT_NEAR(t.headingOnPlatform, 90.0f, 0.5f);
  // Off the platform the target is first in the air, then on another region: the agent waits at the
  // nearest point it can reach and never steps off.
  EXPECT_LE(t.worstOvershoot, 1e-4f);
  EXPECT_NEAR(t.final.x, 10.0f, 1e-4f);
  EXPECT_NEAR(t.final.z, 5.0f, 1e-4f);
  EXPECT_TRUE(t.hasPathAtEnd);
  EXPECT_FALSE(t.completeAtEnd);

  // Same inputs, same walk, to the bit.
  const ChaseTrace again = RunChase();
  EXPECT_EQ(again.final, t.final);
  EXPECT_EQ(again.headingOnPlatform, t.headingOnPlatform);
}

TEST_F(NavMeshAgentTest, WalksRoundCornersAndUpStepsWithoutLeavingTheMesh) {
  // An L whose middle arm is a 0.2 step up and whose last arm is a ramp-free slab back at 0.
  mesh.Build({Slab(0, 10, 0, 2), Slab(8, 10, 2, 10, 0.2f), Slab(0, 8, 8, 10)});
  ASSERT_EQ(mesh.regionCount(), 1);
  NavMeshAgent& a = MakeAgent(Vec3(1, 0, 1), 6.0f);
  ASSERT_TRUE(a.SetDestination(Vec3(1, 0, 9)));
  EXPECT_TRUE(a.isPathComplete());
  float last = a.remainingDistance();
  const float slack = mesh.settings().gapTolerance + 1e-4f;
  bool climbed = false;
  for (int step = 0; step < 250; ++step) {
    Steps(1);
    const Vec3 p = a.transform().position();
    const NavHit h = mesh.FindNearest(p);
    EXPECT_LE(Distance(Vec3(h.position.x, 0, h.position.z), Vec3(p.x, 0, p.z)), slack) << "step " << step;
    // Along the middle arm (hugging its inner edge) the agent stands on the raised top.
    if (p.z > 2.0f + slack && p.z < 8.0f - slack) {
      EXPECT_NEAR(p.y, 0.2f, 1e-5f);
      climbed = true;
    }
    EXPECT_LE(a.remainingDistance(), last + 1e-4f);
    last = a.remainingDistance();
  }
  EXPECT_TRUE(climbed);
  EXPECT_NEAR(Distance(a.transform().position(), Vec3(1, 0, 9)), 0.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, WarpGoesAnywhereOnTheMeshWhileNextPositionKeepsToTheRegion) {
  BuildTwoPlatforms();
  NavMeshAgent& a = MakeAgent(Vec3(2, 0, 5), 4.0f);
  a.SetBaseOffset(1.0f);
  ASSERT_TRUE(a.SetDestination(Vec3(8, 0, 5)));
  const int first = a.region();

  ASSERT_TRUE(a.Warp(Vec3(15, 3, 5)));
  EXPECT_EQ(a.nextPosition(), Vec3(15, 0, 5));
  EXPECT_EQ(a.transform().position(), Vec3(15, 1, 5));
  EXPECT_NE(a.region(), first);
  EXPECT_FALSE(a.hasPath());

  // Nearer the first platform's edge, but the agent keeps to its own ground.
  a.SetNextPosition(Vec3(10.5f, 0, 5));
  EXPECT_EQ(a.nextPosition(), Vec3(13, 0, 5));
  Steps(1);
  EXPECT_EQ(a.transform().position(), Vec3(13, 1, 5));

  // A destination set before a move is re-planned from the new point.
  ASSERT_TRUE(a.SetDestination(Vec3(20, 0, 5)));
  a.SetNextPosition(Vec3(18, 0, 5));
  EXPECT_NEAR(a.remainingDistance(), 2.0f, 1e-4f);

  // Clearing the mesh drops the path, which named polygons that are gone.
  mesh.Clear();
  EXPECT_FALSE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  EXPECT_FALSE(a.isOnNavMesh());
  Steps(2);
  EXPECT_FALSE(a.Warp(Vec3(0)));
  EXPECT_FALSE(a.SetDestination(Vec3(1, 0, 1)));
}

TEST_F(NavMeshAgentTest, WithoutPositionUpdatesTheObjectStaysAndTheAgentResumesFromIt) {
  BuildTwoPlatforms();
  NavMeshAgent& a = MakeAgent(Vec3(2, 0, 5), 4.0f);
  a.SetUpdatePosition(false);
  ASSERT_TRUE(a.SetDestination(Vec3(9, 0, 5)));
  Steps(25);
  EXPECT_EQ(a.transform().position(), Vec3(2, 0, 5));
  EXPECT_NEAR(a.nextPosition().x, 2 + 4 * 0.02f * 25, 1e-4f);
  EXPECT_NEAR(a.remainingDistance(), 9 - a.nextPosition().x, 1e-4f);

  // Meanwhile a body carried the object elsewhere; handing back takes the agent there.
  a.transform().SetPosition(Vec3(3, 0.2f, 8));
  a.SetUpdatePosition(true);
  EXPECT_EQ(a.nextPosition(), Vec3(3, 0, 8));
  EXPECT_NEAR(a.remainingDistance(), Distance(Vec3(3, 0, 8), Vec3(9, 0, 5)), 1e-4f);
  Steps(100);
  EXPECT_NEAR(Distance(a.transform().position(), Vec3(9, 0, 5)), 0.0f, 1e-4f);
  EXPECT_TRUE(a.hasPath());
  EXPECT_EQ(a.remainingDistance(), 0.0f);
  EXPECT_EQ(a.velocity(), Vec3(0.0f));
}

TEST_F(NavMeshAgentTest, ADisabledOrStoppedAgentDoesNotMove) {
  BuildTwoPlatforms();
  struct Case {
    std::string name;
    std::function<void(NavMeshAgent&)> stop;
    std::function<void(NavMeshAgent&)> resume;
  };
  const std::vector<Case> cases = {
      {"component disabled", [](NavMeshAgent& a) { a.SetEnabled(false); }, [](NavMeshAgent& a) { a.SetEnabled(true); }},
      {"object inactive", [](NavMeshAgent& a) { a.gameObject().SetActive(false); },
       [](NavMeshAgent& a) { a.gameObject().SetActive(true); }},
      {"stopped", [](NavMeshAgent& a) { a.SetIsStopped(true); }, [](NavMeshAgent& a) { a.SetIsStopped(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NavMeshAgent& a = MakeAgent(Vec3(1, 0, 1), 5.0f);
    ASSERT_TRUE(a.SetDestination(Vec3(9, 0, 1)));
    c.stop(a);
    Steps(20);
    EXPECT_EQ(a.transform().position(), Vec3(1, 0, 1));
    EXPECT_EQ(a.nextPosition(), Vec3(1, 0, 1));
    c.resume(a);
    a.SetDestination(Vec3(9, 0, 1));
    Steps(10);
    EXPECT_NEAR(a.transform().position().x, 2.0f, 1e-4f);
  }
  // A disabled agent cannot be given a destination.
  NavMeshAgent& off = MakeAgent(Vec3(1, 0, 1), 5.0f);
  off.SetEnabled(false);
  EXPECT_FALSE(off.SetDestination(Vec3(9, 0, 1)));
}

TEST_F(NavMeshAgentTest, ACloneCarriesTheSettingsButNotThePath) {
  BuildTwoPlatforms();
  NavMeshAgent& a = MakeAgent(Vec3(1, 0, 1), 2.0f);
  a.SetAngularSpeed(45.0f);
  a.SetBaseOffset(0.5f);
  a.SetUpdateUpAxis(false);
  ASSERT_TRUE(a.SetDestination(Vec3(9, 0, 1)));
  SceneObject& copy = scene.Clone(a.gameObject(), Vec3(1, 0.5f, 5), Rotation::Identity());
  NavMeshAgent& b = *copy.GetComponent<NavMeshAgent>();
  EXPECT_EQ(b.speed(), 2.0f);
  EXPECT_EQ(b.angularSpeed(), 45.0f);
  EXPECT_EQ(b.baseOffset(), 0.5f);
  EXPECT_FALSE(b.updateUpAxis());
  EXPECT_FALSE(b.hasPath());
  EXPECT_EQ(b.nextPosition(), Vec3(1, 0, 5));
  Steps(10);
  EXPECT_EQ(copy.transform().position(), Vec3(1, 0.5f, 5));
  EXPECT_NEAR(a.transform().position().x, 1.4f, 1e-4f);
}

TEST_F(NavMeshAgentTest, AgentsMadeBeforeTheMeshAreSeatedWhenItIsBuilt) {
  // Level content comes before the mesh: agents are enabled while it is still empty.
  NavMeshAgent& a = MakeAgent(Vec3(4, 2, 4), 5.0f);
  EXPECT_FALSE(a.isOnNavMesh());
  Steps(3);
  EXPECT_EQ(a.transform().position(), Vec3(4, 2, 4));
  BuildTwoPlatforms();
  EXPECT_TRUE(a.isOnNavMesh());
  EXPECT_EQ(a.nextPosition(), Vec3(4, 0, 4));
  ASSERT_TRUE(a.SetDestination(Vec3(4, 0, 9)));
  Steps(50);
  EXPECT_NEAR(Distance(a.transform().position(), Vec3(4, 0, 9)), 0.0f, 1e-4f);
}

TEST_F(NavMeshAgentTest, TurningKeepsOrDropsTheTiltByTheUpAxisSetting) {
  BuildTwoPlatforms();
  for (bool upAxis : {true, false}) {
    SCOPED_TRACE(upAxis ? "up axis updated" : "up axis left alone");
    NavMeshAgent& a = MakeAgent(Vec3(2, 0, 2), 5.0f);
    a.SetUpdateUpAxis(upAxis);
    a.SetAngularSpeed(360.0f);
    a.transform().SetEulerAngles(Vec3(10, 0, 0));
    ASSERT_TRUE(a.SetDestination(Vec3(9, 0, 2)));
    Steps(30);
    EXPECT_NEAR(Heading(a.transform()), 90.0f, 0.5f);
    const float tilt = std::acos(Mathf::Clamp(a.transform().up().y, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    EXPECT_NEAR(tilt, upAxis ? 0.0f : 10.0f, 0.05f);
  }
  // Without rotation updates the heading is the object's own.
  NavMeshAgent& still = MakeAgent(Vec3(2, 0, 8), 5.0f);
  still.SetUpdateRotation(false);
  ASSERT_TRUE(still.SetDestination(Vec3(9, 0, 8)));
  Steps(30);
  EXPECT_EQ(still.transform().rotation(), Rotation::Identity());
}

}  // namespace
}  // namespace ff::test

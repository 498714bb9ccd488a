// The chasing enemy on the real session: noticing, the strike a second later, knock-back, getting
// up, hiding and revealing, the win animation after the player's death, and the content that uses
// them (reveal zones, bumpers). Each test builds its own wide platform far from the level, puts the
// player there with its running switched off, and places enemies from the template by hand.
#include <gtest/gtest.h>

#include "game/services/EventLog.h"

#include <string>

#include "GameFixture.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharMovement.h"
#include "game/flow/SceneManager.h"
#include "game/opponents/Bumper.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/EnemyComponents.h"
#include "game/opponents/RevealZone.h"
#include "game/ui/GUIManager.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/nav/NavBox.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace ff::test {
namespace {

// Far from every layout, so nothing of the level reaches the arena.
const Vec3 Arena{2000.0f, 5.0f, 0.0f};

class EnemyTest : public GameFixture {
 protected:
  void SetUp() override {
    ComponentRegistry& registry = engine.Service<ComponentRegistry>();
    if (!registry.Has("Enemy")) RegisterEnemyComponents(registry);
    LoadMainScene();
    sm = FindWithTag("SceneManager")->GetComponent<SceneManager>();
    ASSERT_TRUE(RunUntil([&] { return sm->uiManager && sm->uiManager->guiActiveState == UIState::MainMenu; }, 5.0));
    sm->StartGame();
    Frame();
    ASSERT_EQ(sm->state, SceneState::InGame);

    player = sm->player.Get();
    player->GetComponent<CharMovement>()->SetEnabled(false);
    Rigidbody& body = *player->GetComponent<Rigidbody>();
    body.SetIsKinematic(true);
    body.SetVelocity(Vec3(0.0f));
    PlayerAt(Arena + Vec3(0.0f, 0.0f, 90.0f));
  }

  // A wide platform whose top is at `top`; the enemy's first set-up builds the mesh from it.
  SceneObject& Platform(float top) {
    SceneObject& p = scene.CreateObject("Arena");
    p.SetTag("Platform");
    p.transform().SetPosition(Vec3(Arena.x, top, Arena.z));
    BoxCollider& box = p.AddComponent<BoxCollider>();
    box.SetSize(Vec3(400.0f, 1.0f, 400.0f));
    box.SetCenter(Vec3(0.0f, -0.5f, 0.0f));
    return p;
  }
  Enemy& SpawnEnemy(Vec3 pos, bool big = false) {
    SceneObject& o = Spawn("Prefabs/Enemy");
    o.transform().SetPosition(pos);
    Enemy& e = *o.GetComponent<Enemy>();
    e.isBig = big;
    return e;
  }
  // The usual set-up: a platform at the arena's height and one enemy resting on it.
  Enemy& Standing() {
    Platform(Arena.y);
    Enemy& e = SpawnEnemy(Arena);
    Frames(3);
    return e;
  }
  void PlayerAt(Vec3 pos) { player->transform().SetPosition(pos); }
  // One frame holding exactly one physics step.
  void Step() {
    Frame(GameTime::PhysicsStep);
    ASSERT_EQ(engine.PhysicsStepsLastFrame(), 1);
  }
  static Vec3 Pos(const Enemy& e) { return e.transform().position(); }

  SceneManager* sm = nullptr;
  SceneObject* player = nullptr;
};

TEST_F(EnemyTest, NoticesThePlayerOnlyInsideItsPointOfViewInTheSameFrame) {
  struct Case {
    float distance;
    EnemyState after;
  };
  for (const Case c : {Case{29.9f, EnemyState::Attack}, Case{30.5f, EnemyState::Idle}}) {
    Platform(Arena.y);
    Enemy& e = SpawnEnemy(Arena);
    PlayerAt(Arena + Vec3(0.0f, 0.0f, c.distance));
    Frame();  // first activation and the first noticing
    EXPECT_EQ(e.state, c.after) << c.distance;
    scene.Destroy(e.gameObject());
    Frame();
  }
}

TEST_F(EnemyTest, ChasesOverTheMeshAtItsSpeedAndFacesThePlayer) {
  Enemy& e = Standing();
  Enemy& big = SpawnEnemy(Arena + Vec3(-6.0f, 0.0f, 0.0f), true);
  PlayerAt(Arena + Vec3(0.0f, 0.0f, 25.0f));
  Frames(3);
  ASSERT_EQ(e.state, EnemyState::Attack);
  ASSERT_EQ(big.state, EnemyState::Attack);
  EXPECT_FLOAT_EQ(e.agent->speed(), 5.0f);
  EXPECT_FLOAT_EQ(big.agent->speed(), 3.0f);

  const float z0 = Pos(e).z;
  const float bigZ0 = Pos(big).z;
  Seconds(1.0);
  EXPECT_TRUE(e.IsAgentDriving());
  EXPECT_NEAR(Pos(e).z - z0, 5.0f, 0.3f);
  EXPECT_GT(Pos(big).z - bigZ0, 2.0f);
  EXPECT_LT(Pos(big).z - bigZ0, 3.3f);
  EXPECT_NEAR(Pos(e).y, Arena.y, 0.05f);
  EXPECT_NEAR(e.rotation, 0.0f, 1.0f);
  EXPECT_LT(Rotation::Angle(e.transform().rotation(), Rotation::Identity()), 3.0f);
}

TEST_F(EnemyTest, AMeshLeftFromAnEarlierLevelIsBuiltAnewFromThisLevelsPlatforms) {
  NavMesh& mesh = engine.Service<NavMesh>();
  mesh.Build({NavBox{}});  // a single top at the origin, far from the arena
  Enemy& e = Standing();
  PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 20.0f));
  const float z0 = Pos(e).z;
  Seconds(1.0);
  EXPECT_NEAR(Pos(e).z - z0, 5.0f, 0.3f);
  EXPECT_LT(mesh.FindNearest(Arena).distance, 0.01f);
}

TEST_F(EnemyTest, APlayerWithinReachForOneStepSurvivesTheCheckASecondLater) {
  Enemy& e = Standing();
  PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 12.0f));
  Frames(2);
  ASSERT_EQ(e.state, EnemyState::Attack);

  PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 1.5f));
  Step();
  PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 30.0f));
  Seconds(1.5);  // the enemy closes in at 5 per second: still far from reach when the check runs
  EXPECT_EQ(sm->state, SceneState::InGame);
}

TEST_F(EnemyTest, APlayerStayingWithinReachDiesAboutASecondAfterComingClose) {
  Enemy& e = Standing();
  PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 12.0f));
  Frames(2);
  PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 1.5f));
  Step();
  const Vec3 held = Pos(e);
  Seconds(0.9);
  EXPECT_EQ(sm->state, SceneState::InGame);
  // Within reach the agent lets go: the enemy stands still rather than walking into the player.
  EXPECT_FALSE(e.IsAgentDriving());
  EXPECT_NEAR(glm::distance(Pos(e), held), 0.0f, 0.05f);
  Seconds(0.2);
  EXPECT_EQ(sm->state, SceneState::DeadStage);
  // Every later check finds the session over; the fail screen is asked for once.
  Seconds(3.0);
  EXPECT_EQ(sm->state, SceneState::DeadStage);
  int failRequests = 0;
  for (const auto& r : sm->uiManager->stateRequests()) failRequests += r.state == UIState::FailLevel ? 1 : 0;
  EXPECT_EQ(failRequests, 1);
  // The events log says what killed the player, once.
  const auto deaths = engine.Service<EventLog>().Named("death");
  ASSERT_EQ(deaths.size(), 1u);
  EXPECT_EQ(deaths[0]->String("cause"), "strike");
  EXPECT_EQ(deaths[0]->String("runner"), sm->player->name());
}

// A runner outruns a chaser (12 against 5), so only the chaser's body can keep it in reach: run
// straight into one and it holds the runner until the strike; pass it by a few units and it never
// comes near enough.
struct RunPast {
  float side;  // the runner's line, sideways from the chaser
  bool big;
  bool struck;
};
class EnemyBodyTest : public EnemyTest, public ::testing::WithParamInterface<RunPast> {};

TEST_P(EnemyBodyTest, ARunnerThatRunsIntoAChaserIsHeldAndStruckOneThatPassesBySurvives) {
  const RunPast c = GetParam();
  Platform(Arena.y);
  SceneObject& o = Spawn(c.big ? "Prefabs/Course/BigEnemy" : "Prefabs/Enemy");
  o.transform().SetPosition(Arena);
  Frames(3);
  // The runner runs on by itself, straight along +z, from 25 units before the chaser.
  PlayerAt(Arena + Vec3(c.side, 0.0f, -25.0f));
  player->transform().SetRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  player->GetComponent<Rigidbody>()->SetIsKinematic(false);
  player->GetComponent<CharMovement>()->SetEnabled(true);
  Seconds(5.0);
  EXPECT_EQ(sm->state == SceneState::DeadStage, c.struck);
  const EventLog::Event* death = engine.Service<EventLog>().Last("death");
  if (c.struck) {
    ASSERT_NE(death, nullptr);
    EXPECT_EQ(death->String("cause"), "strike");
  } else {
    EXPECT_GT(player->transform().position().z, Arena.z + 20.0f) << "the runner was held up";
  }
}

INSTANTIATE_TEST_SUITE_P(Lines, EnemyBodyTest,
                         ::testing::Values(RunPast{0.0f, false, true}, RunPast{0.4f, false, true},
                                           RunPast{0.5f, true, true}, RunPast{5.0f, false, false},
                                           RunPast{6.0f, true, false}));

TEST_F(EnemyTest, AStrikeCheckWhoseEnemyOrPlayerIsGoneDoesNothing) {
  {
    SCOPED_TRACE("the enemy sank within the second");
    Enemy& e = Standing();
    PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 12.0f));
    Frames(2);
    PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 1.5f));
    Step();
    e.transform().SetPosition(Vec3(Pos(e).x, e.depthLimit - 1.0f, Pos(e).z));
    Step();  // below the depth limit: it removes itself
    Frame();
    PlayerAt(Arena + Vec3(0.0f, 0.0f, 0.5f));
    Seconds(1.5);
    EXPECT_EQ(sm->state, SceneState::InGame);
  }
  {
    SCOPED_TRACE("the session ended within the second");
    // Not part of the level world, so it outlives the session it was chasing in.
    Enemy& e = SpawnEnemy(Arena + Vec3(20.0f, 0.0f, 0.0f));
    Frames(3);
    PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 12.0f));
    Frames(2);
    PlayerAt(Pos(e) + Vec3(0.0f, 0.0f, 1.5f));
    Step();
    sm->EndSession();
    Frame();
    ASSERT_FALSE(static_cast<bool>(e.target));
    Seconds(1.5);  // the old check runs into the next session: it must leave it alone
    EXPECT_NE(sm->state, SceneState::DeadStage);
    EXPECT_EQ(e.state, EnemyState::Attack);
  }
}

TEST_F(EnemyTest, KnockBackPushesAwayFromThePlayerByDistanceAndEnergy) {
  struct Case {
    const char* name;
    bool big;
    float energy;
    float distance;
    float k;
    float e;
  };
  const Case cases[] = {
      {"normal, near", false, 1.0f, 3.0f, 27.0f, 1.0f},
      {"big, weak hit raised to the floor", true, 0.5f, 3.0f, 27.0f, 0.4f},
      {"big, strong hit", true, 2.0f, 10.0f, 20.0f, 1.4f},
      {"far away bottoms out at 5", false, 1.0f, 40.0f, 5.0f, 1.0f},
  };
  Platform(Arena.y);
  float x = -150.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Enemy& e = SpawnEnemy(Arena + Vec3(x, 0.0f, 0.0f), c.big);
    x += 60.0f;
    Frames(2);
    PlayerAt(Pos(e) - Vec3(c.distance, 0.0f, 0.0f));  // the push goes along +x
    Rigidbody& body = *e.rigidbody;
    body.SetVelocity(Vec3(0.0f));
    body.SetAngularVelocity(Vec3(0.0f));

    Random draws = engine.random();  // the same draws, in the documented order
    e.OnHit(c.energy);
    const float push = c.k * draws.Range(7.0f, 9.0f) * c.e;
    const float lift = c.k * draws.Range(2.0f, 5.0f) * c.e;
    Vec3 spin;
    for (int i = 0; i < 3; ++i) spin[i] = c.k * draws.Range(0.3f, 0.8f) * c.e;

    EXPECT_EQ(e.state, EnemyState::GetHit);
    EXPECT_FLOAT_EQ(e.pointOfView, 1000.0f);
    EXPECT_FALSE(e.IsAgentDriving());
    EXPECT_EQ(body.constraints(), RigidbodyConstraints::None);
    EXPECT_NEAR(body.velocity().x, push, 1e-3f);
    EXPECT_NEAR(body.velocity().y, lift, 1e-3f);
    EXPECT_NEAR(body.velocity().z, 0.0f, 1e-4f);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(body.angularVelocity()[i], spin[i], 1e-3f);
    EXPECT_TRUE(e.IsInvoking("AdjustEnemyIfAlive"));
    scene.Destroy(e.gameObject());
    Frame();
  }
}

TEST_F(EnemyTest, AKnockedEnemyOnAPlatformGetsUpAfterTwoSecondsAndChasesFromAnyDistance) {
  Enemy& e = Standing();
  PlayerAt(Pos(e) - Vec3(0.0f, 0.0f, 60.0f));  // far beyond the point of view
  Frames(2);
  ASSERT_EQ(e.state, EnemyState::Idle);
  e.OnHit(0.0f);
  Seconds(1.95);
  EXPECT_EQ(e.state, EnemyState::GetHit);
  EXPECT_TRUE(e.isOnPlatform);
  ASSERT_TRUE(RunUntil([&] { return e.state != EnemyState::GetHit; }, 0.65));
  EXPECT_EQ(e.enemyGetUpTryCounter, 0);
  EXPECT_EQ(e.rigidbody->constraints(), RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  const Vec3 forward = e.transform().forward();
  const Vec3 toPlayer = glm::normalize(player->transform().position() - Pos(e));
  EXPECT_GT(glm::dot(forward, toPlayer), 0.99f);
  Frames(2);
  EXPECT_EQ(e.state, EnemyState::Attack);
  EXPECT_GT(glm::distance(player->transform().position(), Pos(e)), 30.0f);
}

TEST_F(EnemyTest, AKnockedEnemyThatCannotStandTriesFourTimesThenStaysDown) {
  Platform(-3.0f);  // lying anywhere at height 0 or below is not high enough to get up from
  Enemy& e = SpawnEnemy(Vec3(Arena.x, -3.0f, Arena.z));
  Frames(3);
  PlayerAt(Pos(e) - Vec3(0.0f, 0.0f, 60.0f));
  e.OnHit(0.0f);
  struct Check {
    double at;
    int counter;
  };
  double now = 0.0;
  for (const Check c : {Check{1.9, 0}, Check{2.1, 1}, Check{3.1, 2}, Check{4.1, 3}, Check{5.1, 3}}) {
    Seconds(c.at - now);
    now = c.at;
    EXPECT_EQ(e.enemyGetUpTryCounter, c.counter) << "at " << c.at;
  }
  EXPECT_FALSE(e.IsInvoking("AdjustEnemyIfAlive"));
  Seconds(3.0);
  EXPECT_EQ(e.state, EnemyState::GetHit);

  // Having given up once, the next hit gets a single attempt.
  e.OnHit(0.0f);
  Seconds(2.1);
  EXPECT_FALSE(e.IsInvoking("AdjustEnemyIfAlive"));
}

TEST_F(EnemyTest, HideThenRevealLeavesTheEnemyHalfAUnitHigherIdleAndDynamic) {
  Enemy& e = Standing();
  const Vec3 start = Pos(e);
  e.Hide();
  EXPECT_EQ(e.state, EnemyState::Disabled);
  EXPECT_TRUE(e.rigidbody->isKinematic());
  EXPECT_NEAR(Pos(e).y, start.y - 10.0f, 1e-4f);
  // Waiting hidden with the player right above: it neither sinks nor notices.
  PlayerAt(start);
  Seconds(2.0);
  EXPECT_NEAR(Pos(e).y, start.y - 10.0f, 1e-4f);
  EXPECT_EQ(e.state, EnemyState::Disabled);
  EXPECT_EQ(sm->state, SceneState::InGame);

  PlayerAt(start + Vec3(0.0f, 0.0f, 60.0f));
  e.Reveal();
  ASSERT_TRUE(RunUntil([&] { return e.state == EnemyState::Idle; }, 1.2));
  EXPECT_NEAR(Pos(e).y, start.y + 0.5f, 1e-3f);
  EXPECT_FALSE(e.rigidbody->isKinematic());
  Seconds(0.5);  // and then it drops back onto its platform
  EXPECT_NEAR(Pos(e).y, start.y, 0.05f);
  EXPECT_TRUE(e.isOnPlatform);
}

TEST_F(EnemyTest, HideBeforeTheFirstActivationRunsTheSetUpOnce) {
  Platform(Arena.y);
  Enemy& e = SpawnEnemy(Arena);
  e.Hide();
  ASSERT_TRUE(static_cast<bool>(e.rigidbody));
  ASSERT_TRUE(static_cast<bool>(e.agent));
  EXPECT_EQ(e.target.Get(), player);
  Frames(3);  // the first activation must not set the enemy up a second time
  EXPECT_EQ(e.state, EnemyState::Disabled);
  EXPECT_NEAR(Pos(e).y, Arena.y - 10.0f, 1e-4f);
  EXPECT_FALSE(e.IsAgentDriving());
}

TEST_F(EnemyTest, InTheDeadStageEnemiesPlayTheWinAnimationAndStopChasingAndFalling) {
  Enemy& chaser = Standing();
  Enemy& airborne = SpawnEnemy(Arena + Vec3(50.0f, 20.0f, 0.0f));
  PlayerAt(Pos(chaser) + Vec3(0.0f, 0.0f, 10.0f));
  Frames(3);
  ASSERT_EQ(chaser.state, EnemyState::Attack);
  Animator& machine = *chaser.gameObject().GetComponent<Animator>();
  EXPECT_TRUE(machine.GetBool("Walking"));
  EXPECT_FALSE(machine.GetBool("Win"));

  sm->Die();
  const Vec3 destination = chaser.agent->destination();
  airborne.rigidbody->SetVelocity(Vec3(0.0f));
  const float airY = Pos(airborne).y;
  PlayerAt(Pos(chaser) + Vec3(0.0f, 0.0f, -20.0f));
  Seconds(0.5);
  EXPECT_TRUE(machine.GetBool("Win"));
  EXPECT_TRUE(airborne.gameObject().GetComponent<Animator>()->GetBool("Win"));
  EXPECT_EQ(chaser.agent->destination(), destination);
  EXPECT_FLOAT_EQ(Pos(airborne).y, airY);
  Frames(5);
  EXPECT_EQ(machine.stateName(), "Win");
}

TEST_F(EnemyTest, ARevealZoneHidesItsEnemiesAndRaisesThemWhenThePlayerEnters) {
  Platform(Arena.y);
  SceneObject& level = scene.CreateObject("World");
  SceneObject& zone = scene.CreateObject("Zone", &level);
  zone.transform().SetPosition(Arena + Vec3(0.0f, 1.0f, 40.0f));
  zone.AddComponent<BoxCollider>().SetIsTrigger(true);
  RevealZone& reveal = zone.AddComponent<RevealZone>();
  reveal.enemyNames = {"Named"};

  Enemy& inside = SpawnEnemy(Arena);
  inside.transform().SetParent(&zone.transform());
  Enemy& named = SpawnEnemy(Arena + Vec3(5.0f, 0.0f, 0.0f));
  named.gameObject().SetName("Named");
  named.transform().SetParent(&level.transform());
  Enemy& other = SpawnEnemy(Arena + Vec3(-5.0f, 0.0f, 0.0f));
  other.transform().SetParent(&level.transform());
  PlayerAt(Arena + Vec3(0.0f, 0.0f, -60.0f));
  Frames(3);

  EXPECT_EQ(reveal.enemies().size(), 2u);
  EXPECT_EQ(inside.state, EnemyState::Disabled);
  EXPECT_EQ(named.state, EnemyState::Disabled);
  EXPECT_EQ(other.state, EnemyState::Idle);

  PlayerAt(zone.transform().position());
  ASSERT_TRUE(RunUntil([&] { return reveal.isRevealed(); }, 0.2));
  ASSERT_TRUE(RunUntil([&] { return inside.state != EnemyState::Disabled; }, 1.2));
  EXPECT_NE(named.state, EnemyState::Disabled);
  EXPECT_NEAR(Pos(named).y, Arena.y + 0.5f, 0.1f);
  // Leaving and entering again raises nobody a second time.
  PlayerAt(Arena + Vec3(0.0f, 0.0f, -60.0f));
  Frames(3);
  PlayerAt(zone.transform().position());
  Seconds(1.5);
  EXPECT_NEAR(Pos(named).y, Arena.y, 0.1f);
}

TEST_F(EnemyTest, ABumperKnocksAwayTheVisibleEnemiesWithinItsRadius) {
  Platform(Arena.y);
  SceneObject& level = scene.CreateObject("World");
  SceneObject& pad = scene.CreateObject("Bumper", &level);
  pad.transform().SetPosition(Arena + Vec3(0.0f, 0.5f, 0.0f));
  pad.AddComponent<BoxCollider>().SetIsTrigger(true);
  Bumper& bumper = pad.AddComponent<Bumper>();
  bumper.radius = 15.0f;

  auto InLevel = [&](Vec3 pos) -> Enemy& {
    Enemy& e = SpawnEnemy(pos);
    e.transform().SetParent(&level.transform());
    return e;
  };
  Enemy& near = InLevel(Arena + Vec3(8.0f, 0.0f, 0.0f));
  Enemy& far = InLevel(Arena + Vec3(-40.0f, 0.0f, 0.0f));
  Enemy& hidden = InLevel(Arena + Vec3(0.0f, 0.0f, 8.0f));
  PlayerAt(Arena + Vec3(0.0f, 0.0f, -60.0f));
  Frames(3);
  hidden.Hide();

  PlayerAt(pad.transform().position());
  ASSERT_TRUE(RunUntil([&] { return bumper.timesTriggered() == 1; }, 0.2));
  EXPECT_EQ(near.state, EnemyState::GetHit);
  EXPECT_GT(near.rigidbody->velocity().x, 0.0f);  // away from the player
  EXPECT_NE(far.state, EnemyState::GetHit);
  EXPECT_EQ(hidden.state, EnemyState::Disabled);
}

TEST_F(EnemyTest, TheTemplateLoadsWithBodyColliderAgentAndAnimator) {
  Enemy& e = Standing();
  ASSERT_TRUE(static_cast<bool>(e.rigidbody));
  EXPECT_FALSE(e.rigidbody->useGravity());  // the enemy pulls itself down, harder than the world would
  EXPECT_FALSE(e.isBig);
  EXPECT_TRUE(static_cast<bool>(e.animator));
  EXPECT_TRUE(e.isOnPlatform);
  EXPECT_FALSE(engine.Service<NavMesh>().empty());
  EXPECT_FALSE(e.IsAgentDriving());  // it starts with the body in charge
}

// The machine is made while the level is built but handed over only at the set-up: until then the
// template's empty machine stays, and the set-up (first activation or an early Hide) installs it.
TEST_F(EnemyTest, TheDefaultMachineIsInstalledAtTheSetUpNotAtCreation) {
  Platform(Arena.y);
  for (const bool hideFirst : {false, true}) {
    Enemy& e = SpawnEnemy(Arena);
    Animator& machine = *e.gameObject().GetComponentInChildren<Animator>(true);
    EXPECT_TRUE(machine.settings().parameters.empty()) << "hideFirst " << hideFirst;
    if (hideFirst) e.Hide();
    Frames(2);
    EXPECT_TRUE(machine.HasParameter("Walking", AnimatorSettings::ParameterType::Bool)) << "hideFirst " << hideFirst;
    EXPECT_EQ(machine.settings().transitions.size(), Enemy::DefaultStateMachine().transitions.size());
  }
}

}  // namespace
}  // namespace ff::test

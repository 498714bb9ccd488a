// The runner's movement on a small course: the start press, steering, the ground test, the glide,
// shedding and free fall, and the death height.
#include <gmock/gmock.h>

#include "RunnerFixture.h"

namespace ff::test {
namespace {

using CharMovementTest = RunnerTest;

TEST_F(CharMovementTest, PressInTheMenuStartsTheGameAndMovesThePlayerInTheSameStep) {
  Platform(0.0f);
  SceneObject& p = SpawnPlayer(Vec3(0.0f, 0.01f, 0.0f));
  Step();
  EXPECT_EQ(session->state, SceneState::MainMenu);
  EXPECT_FLOAT_EQ(p.transform().position().z, 0.0f);

  engine.input().PointerDown(Vec2(540.0f, 600.0f));
  Step();
  EXPECT_EQ(session->state, SceneState::InGame);
  EXPECT_NEAR(body->velocity().z, movement->moveSpeed, 1e-4f);
  EXPECT_NEAR(p.transform().position().z, movement->moveSpeed * GameTime::PhysicsStep, 1e-4f);
  EXPECT_FLOAT_EQ(movement->rotation, 0.0f);  // the press itself is no drag
}

TEST_F(CharMovementTest, DragSteersByPixelsAndTheBodyTurnsPartOfTheWayEachStep) {
  Platform(0.0f);
  SceneObject& p = SpawnPlayer(Vec3(0.0f, 0.01f, 0.0f));
  session->state = SceneState::InGame;
  engine.input().PointerDown(Vec2(500.0f, 500.0f));
  Step();
  engine.input().PointerMove(Vec2(600.0f, 500.0f));
  Step();
  EXPECT_FLOAT_EQ(movement->rotation, 30.0f);
  const Quat first = Rotation::Lerp(Rotation::Identity(), Rotation::Euler(0, 30, 0), 20.0f * GameTime::PhysicsStep);
  EXPECT_LT(Rotation::Angle(p.transform().rotation(), first), 0.01f);
  Step();  // held still: the heading stays, the body keeps turning towards it
  EXPECT_FLOAT_EQ(movement->rotation, 30.0f);
  EXPECT_LT(Rotation::Angle(p.transform().rotation(), Rotation::Euler(0, 30, 0)),
            Rotation::Angle(first, Rotation::Euler(0, 30, 0)));

  // A press in a frame without a physics step is seen by the next step: the drag after it steers.
  engine.input().PointerUp(Vec2(600.0f, 500.0f));
  Step();
  EXPECT_EQ(movement->touchPosition, Vec2(0.0f));
  engine.input().PointerDown(Vec2(100.0f, 500.0f));
  engine.Frame(0.001);  // a rendered frame without a physics step
  engine.input().PointerMove(Vec2(300.0f, 500.0f));
  Step(2);
  EXPECT_FLOAT_EQ(movement->rotation, 90.0f);

  // A driver's heading overrides the drag.
  movement->SetTargetRotation(-45.0f);
  Step();
  EXPECT_FLOAT_EQ(movement->rotation, -45.0f);
}

TEST_F(CharMovementTest, GroundIsAPlatformOrTowerLessThanAQuarterBelowThePivot) {
  struct Case {
    const char* tag;
    float below;
    bool falling;
  };
  const Case cases[] = {{"Platform", 0.24f, false}, {"Platform", 0.25f, true}, {"Tower", 0.1f, false},
                        {"Coin", 0.1f, true},       {"Wing", 0.0f, true}};
  SpawnPlayer(Vec3(0.0f, 10.0f, 0.0f));
  Step();
  for (const Case& c : cases) {
    SceneObject& ground = Platform(10.0f - c.below, c.tag);
    EXPECT_EQ(movement->IsFalling(), c.falling) << c.tag << " " << c.below;
    scene.Destroy(ground);
    Step();
  }
}

TEST_F(CharMovementTest, LeavingThePlatformGlidesShedsEachWingThenFallsFreely) {
  SpawnPlayer(Vec3(0.0f, 100.0f, 0.0f));
  Step();
  GiveWings(3);
  session->state = SceneState::InGame;
  // Airborne from the first step on: what each step leaves behind.
  std::vector<int> wings;
  std::vector<float> down, forward;
  for (int i = 0; i < 30; ++i) {
    Step();
    wings.push_back(collecter->WingCount());
    down.push_back(movement->downForce.y);
    forward.push_back(glm::length(movement->forwardForce));
  }
  // The timer adds 0.02 per step and five of them sum to just under 0.1 in single precision, so a
  // wing goes on every seventh step: six steps of timer, then the release.
  const std::vector<int> expectedWings = {3, 3, 3, 3, 3, 3, 2, 2, 2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 1,
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(wings, expectedWings);
  EXPECT_FLOAT_EQ(down[0], -2.4f);  // take-off adds one gravity
  EXPECT_FLOAT_EQ(forward[0], 12.0f);  // the take-off step still ran at ground speed
  for (int i = 1; i <= 20; ++i) {
    EXPECT_FLOAT_EQ(down[i], -7.0f) << i;
    EXPECT_FLOAT_EQ(forward[i], 18.0f) << i;
  }
  // After the last wing one step without gliding: the glide starts again, adding one gravity...
  EXPECT_FLOAT_EQ(down[21], -9.4f);
  EXPECT_FLOAT_EQ(forward[21], 12.0f);
  // ...and lasts one more timer without wings...
  for (int i = 22; i <= 27; ++i) EXPECT_FLOAT_EQ(down[i], -7.0f) << i;
  // ...then free fall: ground speed forward, the downward speed growing by gravity each step.
  EXPECT_NEAR(down[28], -9.4f, 1e-4f);
  EXPECT_NEAR(down[29], -11.8f, 1e-4f);
  EXPECT_FLOAT_EQ(forward[28], 12.0f);
  EXPECT_FLOAT_EQ(forward[29], 12.0f);
  EXPECT_FALSE(movement->isGliding);
}

TEST_F(CharMovementTest, FallingBelowTheDeathHeightDiesOnceThenFallsStraightDown) {
  SpawnPlayer(Vec3(0.0f, 4.99f, 0.0f));
  session->state = SceneState::InGame;
  movement->SetDeathLimit(5.0f);
  Step();
  EXPECT_EQ(session->state, SceneState::DeadStage);
  ASSERT_EQ(Log().Count("death"), 1u);
  EXPECT_EQ(Log().Last("death")->String("cause"), "fall");
  const float before = movement->downForce.y;
  Step(3);
  EXPECT_EQ(Log().Count("death"), 1u);
  EXPECT_NEAR(movement->downForce.y, before - 3.0f * movement->gravity, 1e-4f);
  EXPECT_FLOAT_EQ(body->velocity().x, 0.0f);
  EXPECT_FLOAT_EQ(body->velocity().z, 0.0f);
}

TEST_F(CharMovementTest, SpeedBoostCountsOnlyWhileGliding) {
  Platform(0.0f);
  SpawnPlayer(Vec3(0.0f, 0.01f, 0.0f));
  session->state = SceneState::InGame;
  Step();
  movement->SetSpeedBoosted(true);
  EXPECT_TRUE(movement->speedVfx->activeSelf());
  Step();
  EXPECT_FLOAT_EQ(glm::length(movement->forwardForce), 12.0f);
  movement->isGliding = true;
  movement->Move();
  EXPECT_FLOAT_EQ(glm::length(movement->forwardForce), 48.0f);
  movement->SetSpeedBoosted(false);
  movement->Move();
  EXPECT_FLOAT_EQ(glm::length(movement->forwardForce), 18.0f);
  EXPECT_FALSE(movement->speedVfx->activeSelf());
}

}  // namespace
}  // namespace ff::test

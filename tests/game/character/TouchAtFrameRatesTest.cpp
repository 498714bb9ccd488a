// Touch play at real display cadences: at 30 to 144 frames per second and with jittered frames, every
// tap on the level map starts the level, every short drag turns the runner by its whole length, and
// nothing turns it once the finger is off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>

#include "RunnerFixture.h"

namespace ff::test {
namespace {

struct Cadence {
  const char* name;
  double hz;      // frames per second, or 0 for jittered frames
  double minDt;   // jittered frames are drawn between these
  double maxDt;
};

std::string CadenceName(const ::testing::TestParamInfo<Cadence>& info) { return info.param.name; }

class TouchAtFrameRatesTest : public RunnerTest, public ::testing::WithParamInterface<Cadence> {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    player = &SpawnPlayer(Start);
    Platform(0.0f, "Platform", Vec3(400.0f, 1.0f, 400.0f));
    Step();  // first activations
  }

  double NextDelta() {
    const Cadence& c = GetParam();
    if (c.hz > 0.0) return 1.0 / c.hz;
    return std::uniform_real_distribution<double>(c.minDt, c.maxDt)(rng);
  }
  // One rendered frame at the cadence; the count of physics steps it ran.
  int Frame() {
    engine.Frame(NextDelta());
    return engine.PhysicsStepsLastFrame();
  }
  // Frames until at least one physics step has run.
  void UntilAStep() {
    while (Frame() == 0) {
    }
  }
  // The runner walks on; put it back on the middle of its road now and then.
  void KeepOnTheRoad() {
    const Vec3 p = player->transform().position();
    if (std::fabs(p.x) > 100.0f || std::fabs(p.z - 100.0f) > 100.0f) player->transform().SetPosition(Start);
  }
  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

  static constexpr Vec3 Start{0.0f, 0.01f, 100.0f};
  std::mt19937 rng{15};
  SceneObject* player = nullptr;
};

TEST_P(TouchAtFrameRatesTest, EveryTapOnTheLevelMapStartsTheLevel) {
  int started = 0;
  for (int i = 0; i < 1000; ++i) {
    // The in-game interface takes a moment to appear, and says so when it has: then back to the map.
    for (int f = 0; f < 120 && gui->guiActiveState != UIState::InGame && i > 0; ++f) Frame();
    session->state = SceneState::MainMenu;
    gui->guiActiveState = UIState::MainMenu;
    player->transform().SetPosition(Start);
    for (int idle = Between(0, 3); idle > 0; --idle) Frame();  // any phase of the step clock
    const Vec2 at(Uniform(0.0f, 1080.0f), Uniform(0.0f, 1920.0f));
    engine.input().PointerDown(at);
    // A tap lasts from nothing (down and up before the same frame) to a few frames.
    for (int held = Between(0, 4); held > 0; --held) Frame();
    engine.input().PointerUp(at);
    Frame();
    UntilAStep();
    started += session->state == SceneState::InGame;
  }
  EXPECT_EQ(started, 1000);
}

TEST_P(TouchAtFrameRatesTest, EveryShortDragSteersByItsWholeLengthAndNothingAfterTheRelease) {
  session->state = SceneState::InGame;
  gui->guiActiveState = UIState::InGame;
  int wrongTurns = 0, turnsAfterRelease = 0;
  for (int i = 0; i < 1000; ++i) {
    KeepOnTheRoad();
    const float before = movement->rotation;
    const float fromX = Uniform(100.0f, 980.0f);
    const float length = Uniform(-200.0f, 200.0f);
    const float y = Uniform(200.0f, 1700.0f);
    engine.input().PointerDown(Vec2(fromX, y));
    // The finger moves before some frames and not others, and may lift right after its last move.
    const int moves = Between(1, 12);
    for (int m = 1; m <= moves; ++m) {
      const float k = static_cast<float>(m) / static_cast<float>(moves);
      engine.input().PointerMove(Vec2(fromX + length * k, y + 3.0f * k));
      if (m < moves || Between(0, 1) == 1) Frame();
    }
    engine.input().PointerUp(Vec2(fromX + length, y));
    // Off the screen for no frame at all (lift and grip again between two steps) up to a few frames.
    const int gap = Between(0, 3);
    for (int f = 0; f < gap; ++f) Frame();
    if (gap > 0) {
      UntilAStep();
      // Everything the drag did has been seen: the rest of the gap and more turn nothing.
      const float settled = movement->rotation;
      for (int f = 0; f < 6; ++f) Frame();
      turnsAfterRelease += movement->rotation != settled;
    }
    // The next drag's press: held still, it adds nothing, and once a step has seen it the last drag
    // is complete even when its release and this press came in one step.
    engine.input().PointerDown(Vec2(fromX, y));
    Frame();
    UntilAStep();
    const float turned = movement->rotation - before;
    if (std::fabs(turned - length * movement->steerSpeed) > 0.01f) {
      ++wrongTurns;
      ADD_FAILURE() << "drag " << i << ": " << length << " px turned " << turned << " degrees, moves " << moves
                    << " gap " << gap << " state " << static_cast<int>(session->state) << " y "
                    << player->transform().position().y;
      if (wrongTurns > 5) break;
    }
    // A finger lifts and presses at most once each between two steps (no one taps faster than 50 Hz).
    engine.input().PointerUp(Vec2(fromX, y));
    UntilAStep();
  }
  EXPECT_EQ(wrongTurns, 0);
  EXPECT_EQ(turnsAfterRelease, 0);
}

INSTANTIATE_TEST_SUITE_P(Cadences, TouchAtFrameRatesTest,
                         ::testing::Values(Cadence{"Hz30", 30, 0, 0}, Cadence{"Hz50", 50, 0, 0},
                                           Cadence{"Hz60", 60, 0, 0}, Cadence{"Hz90", 90, 0, 0},
                                           Cadence{"Hz120", 120, 0, 0}, Cadence{"Hz144", 144, 0, 0},
                                           Cadence{"Jittered", 0, 1.0 / 144.0, 1.0 / 25.0}),
                         CadenceName);

using RunnerTouchTest = RunnerTest;

// A 60-pixel drag whose release falls into a frame without a physics step once left the runner adding
// its last movement every step with no finger down, and it circled on the start platform.
TEST_F(RunnerTouchTest, ADragReleasedInAFrameWithoutAStepTurnsOnceAndStops) {
  Platform(0.0f);
  SceneObject& p = SpawnPlayer(Vec3(0.0f, 0.01f, 0.0f));
  session->state = SceneState::InGame;
  engine.input().PointerDown(Vec2(500.0f, 500.0f));
  Step();
  engine.input().PointerMove(Vec2(560.0f, 500.0f));
  Step();
  engine.input().PointerUp(Vec2(560.0f, 500.0f));
  engine.Frame(0.001);
  ASSERT_EQ(engine.PhysicsStepsLastFrame(), 0);
  for (int i = 0; i < 100; ++i) {
    Step();
    ASSERT_FLOAT_EQ(movement->rotation, 18.0f) << "step " << i;
  }
  EXPECT_LT(Rotation::Angle(p.transform().rotation(), Rotation::Euler(0.0f, 18.0f, 0.0f)), 0.1f);
}

// However the last sample was left, no step steers a runner while no finger is down; and a runner
// made while a finger is already down waits for the next press instead of jumping from a stale point.
TEST_F(RunnerTouchTest, NoFingerNoDragAndNoPressSeenNoDrag) {
  Platform(0.0f);
  SpawnPlayer(Vec3(0.0f, 0.01f, 0.0f));
  session->state = SceneState::InGame;
  Step();
  movement->touchStartPosition = Vec2(100.0f, 0.0f);  // a drag as the last step might have left it
  movement->touchPosition = Vec2(160.0f, 0.0f);
  Step(10);
  EXPECT_FLOAT_EQ(movement->rotation, 0.0f);

  engine.input().PointerDown(Vec2(300.0f, 500.0f));
  Step();
  scene.Destroy(*session->player);
  Step();
  SpawnPlayer(Vec3(0.0f, 0.01f, 0.0f));
  engine.input().PointerMove(Vec2(700.0f, 500.0f));
  Step(3);
  EXPECT_FLOAT_EQ(movement->rotation, 0.0f);
  EXPECT_FALSE(movement->isTouching);
  engine.input().PointerUp(Vec2(700.0f, 500.0f));
  engine.input().PointerDown(Vec2(700.0f, 500.0f));
  Step();
  engine.input().PointerMove(Vec2(710.0f, 500.0f));
  Step();
  EXPECT_FLOAT_EQ(movement->rotation, 3.0f);
}

}  // namespace
}  // namespace ff::test

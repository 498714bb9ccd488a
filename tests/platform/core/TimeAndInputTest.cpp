// The frame's clocks, the physics step count, the time scale, and the per-frame input latch.
#include <gmock/gmock.h>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"

namespace ff::test {
namespace {

class StepCounter : public Cloneable<StepCounter> {
 public:
  int steps = 0;
  int pressesSeenInSteps = 0;
  int pressesSeenInUpdate = 0;
  float stepDelta = 0.0f;

 protected:
  void PhysicsStep() override {
    ++steps;
    stepDelta = engine().time().Delta();
    if (engine().input().PointerPressed()) ++pressesSeenInSteps;
  }
  void Update() override {
    if (engine().input().PointerPressed()) ++pressesSeenInUpdate;
  }
};

class TimeTest : public EngineTest {
 protected:
  StepCounter& counter = scene.CreateObject("C").AddComponent<StepCounter>();
};

TEST_F(TimeTest, StepsFollowGameTimeAtFixedDelta) {
  struct Case {
    double frameDelta;
    int frames;
    float scale;
    int steps;
  };
  // 1/60 frames: 60 frames make 50 steps; a 1 s frame is capped to 1/3 s (16 steps, remainder kept);
  // half speed halves the steps; a paused game steps nothing.
  const Case cases[] = {{1.0 / 60.0, 60, 1.0f, 50}, {1.0, 1, 1.0f, 16}, {1.0, 3, 1.0f, 50},
                        {1.0 / 60.0, 120, 0.5f, 50}, {1.0 / 60.0, 60, 0.0f, 0}};
  for (const Case& c : cases) {
    Engine e(Engine::Settings{1});
    StepCounter& sc = e.scene().CreateObject("C").AddComponent<StepCounter>();
    e.time().SetScale(c.scale);
    for (int i = 0; i < c.frames; ++i) e.Frame(c.frameDelta);
    EXPECT_EQ(sc.steps, c.steps) << "frame " << c.frameDelta << " x" << c.frames << " scale " << c.scale;
    EXPECT_NEAR(e.time().RealNow(), c.frameDelta * c.frames, 1e-9);
  }
}

TEST_F(TimeTest, DeltaReadsTheStepInsideAPhysicsStepAndTheFrameOutside) {
  engine.time().SetScale(2.0f);
  Frames(3);
  EXPECT_FLOAT_EQ(counter.stepDelta, 0.02f);
  EXPECT_FLOAT_EQ(engine.time().Delta(), 2.0f / 60.0f);
  EXPECT_FLOAT_EQ(engine.time().RealDelta(), 1.0f / 60.0f);
  EXPECT_NEAR(engine.time().Now(), 0.1, 1e-6);
}

TEST_F(TimeTest, EveryStepOfAFrameSeesItsPressAndAFrameWithoutStepsLetsItPass) {
  // Frame 1 (t = 1/60) has no physics step: its press is seen by the update only.
  engine.input().PointerDown({10, 20});
  Frame();
  EXPECT_EQ(counter.pressesSeenInSteps, 0);
  EXPECT_EQ(counter.pressesSeenInUpdate, 1);
  Frame();  // the press is gone: the step of frame 2 does not see it
  EXPECT_EQ(counter.pressesSeenInSteps, 0);
  EXPECT_TRUE(engine.input().PointerHeld());
  EXPECT_FALSE(engine.input().PointerPressed());

  // A 0.04 s frame (with 0.0133 s left over) runs two steps; both see the press.
  engine.input().PointerUp({10, 20});
  engine.input().PointerDown({30, 40});
  Frame(0.04);
  EXPECT_EQ(engine.PhysicsStepsLastFrame(), 2);
  EXPECT_EQ(counter.pressesSeenInSteps, 2);
  EXPECT_TRUE(engine.input().PointerReleased());
  EXPECT_EQ(engine.input().PointerPosition(), Vec2(30, 40));
}

TEST_F(TimeTest, PressAndReleaseBetweenTwoFramesAreBothSeen) {
  engine.input().PointerDown({1, 1});
  engine.input().PointerUp({2, 2});
  engine.input().KeyDown(Key::J);
  Frame();
  EXPECT_TRUE(engine.input().PointerPressed());
  EXPECT_TRUE(engine.input().PointerReleased());
  EXPECT_FALSE(engine.input().PointerHeld());
  EXPECT_TRUE(engine.input().KeyPressed(Key::J));
  EXPECT_FALSE(engine.input().KeyPressed(Key::K));
  Frame();
  EXPECT_FALSE(engine.input().PointerReleased());
  EXPECT_FALSE(engine.input().KeyPressed(Key::J));
}

TEST(RandomTest, SeededSequencesRepeatAndRangesKeepTheirEnds) {
  Random a(42), b(42), c(43);
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    const std::uint32_t x = a.NextU32();
    EXPECT_EQ(x, b.NextU32());
    differs = differs || x != c.NextU32();
  }
  EXPECT_TRUE(differs);

  Random r(7);
  int seen[5] = {};
  float lo = 1.0f, hi = 0.0f;
  for (int i = 0; i < 20000; ++i) {
    const int v = r.Range(3, 8);
    ASSERT_GE(v, 3);
    ASSERT_LT(v, 8);  // the maximum is excluded
    ++seen[v - 3];
    const float f = r.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
    lo = std::min(lo, r.Value());
    hi = std::max(hi, r.Value());
  }
  for (int n : seen) EXPECT_GT(n, 3500);
  EXPECT_LT(lo, 0.001f);
  EXPECT_GT(hi, 0.999f);
  EXPECT_EQ(r.Range(5, 5), 5);
  EXPECT_EQ(r.Range(5, 2), 5);
  EXPECT_EQ(r.Range(-3, -2), -3);
}

}  // namespace
}  // namespace ff::test

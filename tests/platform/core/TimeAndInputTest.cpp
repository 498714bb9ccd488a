// The frame's clocks, the physics step count, the time scale, and what frames and steps see of input.
#include <gmock/gmock.h>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"

namespace ff::test {
namespace {

class StepCounter : public Cloneable<StepCounter> {
 public:
  int steps = 0;
  float stepDelta = 0.0f;

 protected:
  void PhysicsStep() override {
    ++steps;
    stepDelta = engine().time().Delta();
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

// What the steps and the updates of a few frames see of the pointer: a frame's edges go to its update
// once and to the first step that runs at or after it, never to a second step.
TEST(InputTest, EdgesReachTheNextStepWhateverTheFramesAndEachUpdateOnce) {
  struct Event {
    char kind;  // 'd' down, 'm' move, 'u' up, 'k' key J
    float x;
  };
  struct Frame {
    std::vector<Event> before;
    double delta;
  };
  struct Seen {
    int steps = 0, pressesInSteps = 0, releasesInSteps = 0, keysInSteps = 0;
    int pressesInUpdates = 0, releasesInUpdates = 0, keysInUpdates = 0;
    bool lastStepHeld = false;
    float lastStepX = -1.0f, lastStepPressX = -1.0f, lastStepReleaseX = -1.0f;
  };
  class Watcher : public Cloneable<Watcher> {
   public:
    Seen seen;

   protected:
    void PhysicsStep() override {
      const Input& in = engine().input();
      EXPECT_TRUE(in.InPhysicsStep());
      ++seen.steps;
      seen.pressesInSteps += in.PointerPressed();
      seen.releasesInSteps += in.PointerReleased();
      seen.keysInSteps += in.KeyPressed(Key::J);
      seen.lastStepHeld = in.PointerHeld();
      seen.lastStepX = in.PointerPosition().x;
      if (in.PointerPressed()) seen.lastStepPressX = in.PointerPressPosition().x;
      if (in.PointerReleased()) seen.lastStepReleaseX = in.PointerReleasePosition().x;
    }
    void Update() override {
      const Input& in = engine().input();
      EXPECT_FALSE(in.InPhysicsStep());
      seen.pressesInUpdates += in.PointerPressed();
      seen.releasesInUpdates += in.PointerReleased();
      seen.keysInUpdates += in.KeyPressed(Key::J);
    }
  };
  struct Case {
    const char* name;
    std::vector<Frame> frames;
    Seen want;  // only the fields named below are compared
  };
  constexpr double OneStep = 0.02, NoStep = 0.001;
  const Case cases[] = {
      // A press in a frame without a step reaches the next frame's step.
      {"press in a step-less frame", {{{{'d', 10}}, NoStep}, {{}, OneStep}, {{}, OneStep}},
       {2, 1, 0, 0, 1, 0, 0, true, 10, 10, -1}},
      // Two steps in one frame: only the first sees the press.
      {"two steps in one frame", {{{{'d', 10}}, 0.04}, {{}, OneStep}},
       {3, 1, 0, 0, 1, 0, 0, true, 10, 10, -1}},
      // A tap between two steps: both edges reach the next step, with the finger up.
      {"tap in step-less frames", {{{{'d', 10}}, NoStep}, {{{'m', 30}, {'u', 40}}, NoStep}, {{}, OneStep}},
       {1, 1, 1, 0, 1, 1, 0, false, 40, 10, 40}},
      // Up and down again between two steps: both seen, held again, the release's own position kept.
      {"lift and grip again", {{{{'d', 5}}, OneStep}, {{{'u', 50}}, NoStep}, {{{'d', 200}, {'m', 220}}, OneStep}},
       {2, 2, 1, 0, 2, 1, 0, true, 220, 200, 50}},
      // The position a step reads is the latest: moves in step-less frames are not lost.
      {"moves in step-less frames", {{{{'d', 0}}, OneStep}, {{{'m', 7}}, NoStep}, {{{'m', 9}}, NoStep}, {{}, OneStep}},
       {2, 1, 0, 0, 1, 0, 0, true, 9, 0, -1}},
      // Keys follow the same rule.
      {"key in a step-less frame", {{{{'k', 0}}, NoStep}, {{}, 0.04}},
       {2, 0, 0, 1, 0, 0, 1, false, 0, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Engine e(Engine::Settings{1});
    Watcher& w = e.scene().CreateObject("W").AddComponent<Watcher>();
    for (const Frame& f : c.frames) {
      for (const Event& ev : f.before) {
        if (ev.kind == 'd') e.input().PointerDown({ev.x, 0});
        if (ev.kind == 'm') e.input().PointerMove({ev.x, 0});
        if (ev.kind == 'u') e.input().PointerUp({ev.x, 0});
        if (ev.kind == 'k') e.input().KeyDown(Key::J);
      }
      e.Frame(f.delta);
    }
    const Seen& s = w.seen;
    EXPECT_EQ(s.steps, c.want.steps);
    EXPECT_EQ(s.pressesInSteps, c.want.pressesInSteps);
    EXPECT_EQ(s.releasesInSteps, c.want.releasesInSteps);
    EXPECT_EQ(s.keysInSteps, c.want.keysInSteps);
    EXPECT_EQ(s.pressesInUpdates, c.want.pressesInUpdates);
    EXPECT_EQ(s.releasesInUpdates, c.want.releasesInUpdates);
    EXPECT_EQ(s.keysInUpdates, c.want.keysInUpdates);
    EXPECT_EQ(s.lastStepHeld, c.want.lastStepHeld);
    EXPECT_FLOAT_EQ(s.lastStepX, c.want.lastStepX);
    EXPECT_FLOAT_EQ(s.lastStepPressX, c.want.lastStepPressX);
    EXPECT_FLOAT_EQ(s.lastStepReleaseX, c.want.lastStepReleaseX);
  }
}

TEST_F(TimeTest, PressAndReleaseBetweenTwoFramesAreBothSeenByTheFrame) {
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

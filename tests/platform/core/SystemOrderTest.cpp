// Engine systems run in the frame at the phase and priority they declare, never in the order the
// services happened to be created.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "TestEngine.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;

std::vector<std::string>* calls = nullptr;

template <int Priority, FramePhase Phase = FramePhase::AfterRoutines>
class Probe : public EngineSystem {
 public:
  FramePlace Place() const override { return {Phase, Priority}; }
  void AfterPhysicsCallbacks(float) override { Note("step"); }
  void AfterRoutines(float, float) override { Note("routines"); }
  void AfterLateUpdate(float) override { Note("late"); }
  void Render() override { Note("render"); }

 private:
  void Note(const char* hook) { calls->push_back(std::string(hook) + ":" + std::to_string(Priority)); }
};

// Creates a system from inside another system's hook, as a service made on first use would be.
template <int Priority, class Made>
class Maker : public EngineSystem {
 public:
  explicit Maker(Engine& e) : engine_(e) {}
  FramePlace Place() const override { return {FramePhase::AfterRoutines, Priority}; }
  void AfterRoutines(float, float) override {
    calls->push_back("routines:" + std::to_string(Priority));
    engine_.Service<Made>();
  }

 private:
  Engine& engine_;
};

class SystemOrderTest : public EngineTest {
 protected:
  std::vector<std::string> log;
  void SetUp() override { calls = &log; }
  void TearDown() override { calls = nullptr; }
};

TEST_F(SystemOrderTest, EachPhaseRunsByPriorityWhateverTheOrderOfCreation) {
  // Created late-first and phases interleaved: the frame still reads step, routines, late, render,
  // each by priority.
  engine.Service<Probe<30, FramePhase::Render>>();
  engine.Service<Probe<20>>();
  engine.Service<Probe<10, FramePhase::AfterLateUpdate>>();
  engine.Service<Probe<5>>();
  engine.Service<Probe<40, FramePhase::AfterPhysicsCallbacks>>();
  engine.Service<Probe<1, FramePhase::Render>>();
  Frame(0.02);  // exactly one physics step
  EXPECT_THAT(log, ElementsAre("step:40", "routines:5", "routines:20", "late:10", "render:1", "render:30"));
}

TEST_F(SystemOrderTest, ASystemMadeDuringItsOwnPhaseRunsNowWhenBehindAndFromTheNextFrameWhenAhead) {
  engine.Service<Maker<20, Probe<30>>>();  // behind the maker: joins this pass
  Frame();
  EXPECT_THAT(log, ElementsAre("routines:20", "routines:30"));
  log.clear();

  engine.Service<Maker<50, Probe<10>>>();  // ahead of the maker: the walk goes on without repeats
  Frame();
  EXPECT_THAT(log, ElementsAre("routines:20", "routines:30", "routines:50"));
  log.clear();
  Frame();
  EXPECT_THAT(log, ElementsAre("routines:10", "routines:20", "routines:30", "routines:50"));
}

TEST_F(SystemOrderTest, TwoSystemsInOnePlaceStopWithAMessage) {
  engine.Service<Probe<7>>();
  engine.Service<Probe<7, FramePhase::Render>>();  // same priority, other phase: fine
#if GTEST_HAS_DEATH_TEST
  struct Twin : Probe<7> {};
  EXPECT_DEATH(engine.Service<Twin>(), "same phase and priority");
#else
  GTEST_SKIP() << "death tests need fork(), which the web build under node lacks";
#endif
}

}  // namespace
}  // namespace ff::test

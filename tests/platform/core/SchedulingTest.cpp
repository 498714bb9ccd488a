// Timed invocation by method name and waiting routines.
#include <gmock/gmock.h>

#include "Recorder.h"
#include "TestEngine.h"
#include "platform/core/Engine.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;

class SchedulingTest : protected WithLog, public EngineTest {
 protected:
  SceneObject& object = scene.CreateObject("O");
  Recorder& rec = [this]() -> Recorder& {
    Recorder& r = object.AddComponent<Recorder>(log, "r");
    r.logFrames = false;
    return r;
  }();

  void SetUp() override {
    Frame();
    log.Take();
  }
  int Pings() {
    int n = 0;
    for (const std::string& l : log.Take()) n += l == "r:ping";
    return n;
  }
};

TEST_F(SchedulingTest, InvokeOnceRepeatingAndCancelByName) {
  rec.Invoke("Ping", 0.5f);
  EXPECT_TRUE(rec.IsInvoking("Ping"));
  Seconds(0.48);
  EXPECT_EQ(Pings(), 0);
  Seconds(0.05);
  EXPECT_EQ(Pings(), 1);
  EXPECT_FALSE(rec.IsInvoking("Ping"));

  rec.InvokeRepeating("Ping", 0.0f, 0.25f);
  Seconds(1.01);  // at 0, 0.25, 0.5, 0.75, 1.0
  EXPECT_EQ(Pings(), 5);
  rec.CancelInvoke("Ping");
  Seconds(1.0);
  EXPECT_EQ(Pings(), 0);
}

TEST_F(SchedulingTest, InvocationFollowsGameTimeAndDiesWithItsBehaviour) {
  engine.time().SetScale(0.5f);
  rec.Invoke("Ping", 0.5f);
  Seconds(0.9);
  EXPECT_EQ(Pings(), 0);
  Seconds(0.2);
  EXPECT_EQ(Pings(), 1);

  rec.Invoke("Ping", 0.1f);
  scene.Destroy(object);
  Seconds(1.0);
  EXPECT_EQ(Pings(), 0);
  EXPECT_EQ(engine.invoker().PendingCount(), 0u);
}

TEST_F(SchedulingTest, InvokingAnUnknownMethodStopsWithItsName) {
  rec.Invoke("NoSuchMethod", 0.0f);
#if GTEST_HAS_DEATH_TEST
  EXPECT_DEATH(Frame(), "no method named \"NoSuchMethod\"");
#else
  GTEST_SKIP() << "death tests need fork(), which the web build under node lacks";
#endif
}

class Waiter : public Cloneable<Waiter> {
 public:
  std::vector<std::string> marks;
  void Begin() { StartRoutine(Run()); }

 private:
  Routine Run() {
    marks.push_back("begin");
    co_await WaitRealSeconds{0.2f};
    marks.push_back("real");
    co_await WaitSeconds{0.5f};
    marks.push_back("game");
    co_await NextFrame{};
    marks.push_back("next");
  }
};

TEST_F(SchedulingTest, RoutinesWaitInRealOrGameTimeAndStopWithTheirObject) {
  Waiter& w = object.AddComponent<Waiter>();
  engine.time().SetScale(0.0f);  // a paused game: only the real-time wait passes
  w.Begin();
  EXPECT_THAT(w.marks, ElementsAre("begin"));  // runs at once up to its first wait
  Seconds(0.18);
  EXPECT_THAT(w.marks, ElementsAre("begin"));
  Seconds(0.05);
  EXPECT_THAT(w.marks, ElementsAre("begin", "real"));
  Seconds(2.0);
  EXPECT_THAT(w.marks, ElementsAre("begin", "real"));
  engine.time().SetScale(1.0f);
  Seconds(0.48);
  EXPECT_THAT(w.marks, ElementsAre("begin", "real"));
  while (w.marks.size() < 3) Frame();
  EXPECT_NEAR(engine.time().Now(), 0.5, 0.02);
  Frame();
  EXPECT_THAT(w.marks, ElementsAre("begin", "real", "game", "next"));
  EXPECT_EQ(engine.routines().RunningCount(), 0u);

  w.marks.clear();
  w.Begin();
  object.SetActive(false);
  object.SetActive(true);
  Seconds(1.0);
  EXPECT_THAT(w.marks, ElementsAre("begin"));  // deactivation stopped it
  EXPECT_EQ(engine.routines().RunningCount(), 0u);
}

}  // namespace
}  // namespace ff::test

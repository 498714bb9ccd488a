// Timed invocation by method name and waiting routines.
#include <gmock/gmock.h>

#include <string>
#include <string_view>
#include <vector>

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

// Each call schedules the next with a name twice as long, and a crowd of other calls, while its own
// call runs; it reads the name it was called with only afterwards.
class Chain : public Cloneable<Chain> {
 public:
  std::vector<std::string> heard;
  int crowd = 0;

 protected:
  bool CallMethod(std::string_view method) override {
    if (method == "Crowd") {
      ++crowd;
      return true;
    }
    if (method.substr(0, 5) != "Chain") return false;
    if (method.size() < 300) {
      Invoke(std::string(method) + std::string(method.substr(5)), 0.0f);
      for (int i = 0; i < 40; ++i) Invoke("Crowd", 0.0f);
    }
    heard.emplace_back(method);
    return true;
  }
};

// Calls scheduled from inside a running call, with names longer and lists longer than the invoker
// has met, run in the next pass, in order; the running call's name stays intact under it.
TEST_F(SchedulingTest, CallsScheduledFromARunningCallRunNextAndLeaveItsNameIntact) {
  Chain& chain = object.AddComponent<Chain>();
  chain.Invoke("Chain-a-long-method-name", 0.0f);
  std::vector<std::size_t> lengths;
  for (int i = 0; i < 8; ++i) {
    Frame();
    lengths.push_back(chain.heard.size());
  }
  EXPECT_THAT(lengths, ElementsAre(1, 2, 3, 4, 5, 5, 5, 5));
  ASSERT_EQ(chain.heard.size(), 5u);
  for (std::size_t i = 0; i < chain.heard.size(); ++i) {
    const std::string& name = chain.heard[i];
    EXPECT_EQ(name.size(), 5u + (19u << i)) << i;
    EXPECT_EQ(name.substr(0, 5), "Chain");
    EXPECT_EQ(name.find_first_not_of("-alongmethd", 5), std::string::npos) << name;
  }
  EXPECT_EQ(chain.crowd, 4 * 40);
  EXPECT_EQ(engine.invoker().PendingCount(), 0u);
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

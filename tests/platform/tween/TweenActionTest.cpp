// Completion actions: callables of every capture size are kept, copied and moved whole, and control
// calls made from inside other control calls each see their own list of tweens.
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/tween/TweenAction.h"

namespace ff::test {
namespace {

// Counts its live copies, so a lost or doubled destruction shows.
struct Alive {
  int* count;
  explicit Alive(int* c) : count(c) { ++*count; }
  Alive(const Alive& o) : count(o.count) { ++*count; }
  ~Alive() { --*count; }
};

template <std::size_t Bytes>
TweenAction Counting(std::vector<int>& calls, int* alive, int tag) {
  std::array<char, Bytes> pad{};
  pad[Bytes - 1] = static_cast<char>(tag);
  Alive a(alive);
  return TweenAction([&calls, pad, a] { calls.push_back(pad[Bytes - 1]); });
}

// Small, in-place-sized and heap-sized captures: each runs its own call, a copy runs on its own after
// the original is gone, a moved-from action is empty, and every capture is destroyed exactly once.
TEST(TweenActionTest, CapturesOfEverySizeAreCopiedMovedAndDestroyedWhole) {
  std::vector<int> calls;
  int alive = 0;
  {
    std::vector<TweenAction> actions;
    actions.push_back(Counting<8>(calls, &alive, 1));
    actions.push_back(Counting<40>(calls, &alive, 2));   // beyond std::function's own room
    actions.push_back(Counting<200>(calls, &alive, 3));  // beyond the action's room: on the heap
    EXPECT_EQ(alive, 3);
    for (TweenAction& a : actions) a();
    std::vector<TweenAction> copies;
    {
      const std::vector<TweenAction> originals = actions;
      copies = originals;
    }
    EXPECT_EQ(alive, 6);
    for (TweenAction& a : copies) a();
    TweenAction moved = std::move(actions[2]);
    EXPECT_FALSE(static_cast<bool>(actions[2]));
    moved();
    actions[0] = moved;  // assignment replaces and destroys the old capture
    actions[0]();
    EXPECT_EQ(alive, 6);
  }
  EXPECT_EQ(alive, 0);
  EXPECT_THAT(calls, ::testing::ElementsAre(1, 2, 3, 1, 2, 3, 3, 3));
}

TEST(TweenActionTest, EmptyFunctionsGiveEmptyActions) {
  const std::function<void()> none;
  void (*nothing)() = nullptr;
  EXPECT_FALSE(static_cast<bool>(TweenAction(none)));
  EXPECT_FALSE(static_cast<bool>(TweenAction(nothing)));
  EXPECT_FALSE(static_cast<bool>(TweenAction(nullptr)));
  EXPECT_TRUE(static_cast<bool>(TweenAction(std::function<void()>([] {}))));
}

// An empty std::function given as a completion action completes the tween without a call.
TEST_F(TweenTest, AnEmptyCompletionActionIsNoAction) {
  Tween t = ValueTo(1.0f, 0.25f).OnComplete(std::function<void()>());
  Quarters(1);
  EXPECT_FALSE(t.IsActive());
  EXPECT_FLOAT_EQ(value, 1.0f);
}

// Completing a target's tweens runs actions that complete and kill other tweens by id, which in turn
// run actions: every level counts what it reached, and nothing is completed twice.
TEST_F(TweenTest, ControlCallsNestedInCompletionActionsEachSeeTheirOwnTweens) {
  ValueHolder& holder = scene.CreateObject("holder").AddComponent<ValueHolder>();
  std::vector<std::string> log;
  int innerCompleted = -1, innerKilled = -1;
  auto plain = [&](const char* id, const char* name) {
    return Tweens::To<float>(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 5.0f).SetId(id).OnComplete([&log, name] {
      log.push_back(name);
    });
  };
  plain("group", "g1");
  plain("group", "g2");
  plain("late", "never");
  auto onHolder = [&](const char* name, std::function<void()> then) {
    return Tweens::To<float>(&holder, [] { return 0.0f; }, [](float) {}, 1.0f, 5.0f).OnComplete([&log, name, then] {
      log.push_back(name);
      if (then) then();
    });
  };
  onHolder("h1", [&] { innerCompleted = Tweens::Complete("group"); });
  onHolder("h2", [&] { innerKilled = Tweens::Kill("late"); });
  EXPECT_EQ(Tweens::Complete(holder), 2);
  EXPECT_EQ(innerCompleted, 2);
  EXPECT_EQ(innerKilled, 1);
  EXPECT_THAT(log, ::testing::ElementsAre("h1", "g1", "g2", "h2"));
  EXPECT_EQ(Tweens::Complete("group"), 0);
}

}  // namespace
}  // namespace ff::test

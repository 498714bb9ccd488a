// Completion actions: callables of every capture size are kept, copied and moved whole, a move that
// throws loses nothing, and control calls made from inside other control calls each see their own
// list of tweens, however many tweens the actions make meanwhile.
#include <gmock/gmock.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/math/Vector.h"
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

// A capture whose move throws: the action being moved from keeps its callable, the one moved into
// stays empty (and loses what it held, for an assignment), and every copy is destroyed once.
TEST(TweenActionTest, AThrowingMoveLeavesTheSourceWhole) {
  struct Boom {};
  struct Fragile {
    int* alive;
    bool* armed;
    Fragile(int* a, bool* b) : alive(a), armed(b) { ++*alive; }
    Fragile(const Fragile& o) : alive(o.alive), armed(o.armed) { ++*alive; }
    Fragile(Fragile&& o) : alive(o.alive), armed(o.armed) {
      if (*armed) throw Boom{};
      ++*alive;
    }
    ~Fragile() { --*alive; }
  };
  int alive = 0, calls = 0;
  bool armed = false;
  {
    TweenAction source;
    {
      auto fn = [f = Fragile(&alive, &armed), &calls] { calls += *f.alive > 0 ? 1 : 0; };
      static_assert(TweenAction::StoredInPlace<decltype(fn)>());  // the in-place move is the one under test
      source = TweenAction(std::move(fn));
    }
    EXPECT_EQ(alive, 1);
    armed = true;
    EXPECT_THROW(TweenAction moved(std::move(source)), Boom);
    TweenAction target([] {});
    EXPECT_THROW(target = std::move(source), Boom);
    EXPECT_FALSE(static_cast<bool>(target));
    ASSERT_TRUE(static_cast<bool>(source));
    source();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(alive, 1);
    armed = false;
    target = std::move(source);
    EXPECT_FALSE(static_cast<bool>(source));
    target();
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(alive, 1);
  }
  EXPECT_EQ(alive, 0);
}

// The flying coin icon's action remembers where to fly (a Vec3, whose copy the vector type does not
// promise not to throw): it is kept in place, and the position survives copies and moves.
TEST(TweenActionTest, APositionCaptureIsKeptInPlaceAndCopiedWhole) {
  std::vector<Vec3> landed;
  const Vec3 target(1.5f, -2.0f, 40.25f);
  auto fly = [&landed, target, several = true] {
    if (several) landed.push_back(target);
  };
  static_assert(TweenAction::StoredInPlace<decltype(fly)>());
  TweenAction a(fly);
  TweenAction b(a);
  TweenAction c(std::move(a));
  b();
  c();
  EXPECT_THAT(landed, ::testing::ElementsAre(target, target));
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

// Completing one holder's tweens completes the next holder's from inside a completion action, seven
// levels deep, while every action makes more tweens than the engine made records ahead: each level
// reaches its own tweens exactly once and the tweens made meanwhile play on.
TEST_F(TweenTest, NestedControlCallsReachTheirTweensOnceWhileActionsMakeManyMore) {
  constexpr int Depth = 7, PerHolder = 3, Made = 60;
  std::vector<ValueHolder*> holders;
  for (int i = 0; i < Depth; ++i) holders.push_back(&scene.CreateObject("holder").AddComponent<ValueHolder>());
  std::vector<int> completed(Depth, 0), reached(Depth, -1);
  for (int level = 0; level < Depth; ++level) {
    for (int k = 0; k < PerHolder; ++k) {
      HolderTo(*holders[level], 1.0f, 5.0f).OnComplete([this, &holders, &completed, &reached, level, k] {
        ++completed[level];
        for (int m = 0; m < Made; ++m) ValueTo(2.0f, 1.0f);
        if (k == PerHolder - 1 && level + 1 < Depth) reached[level + 1] = Tweens::Complete(*holders[level + 1]);
      });
    }
  }
  reached[0] = Tweens::Complete(*holders[0]);
  EXPECT_THAT(completed, ::testing::Each(PerHolder));
  EXPECT_THAT(reached, ::testing::Each(PerHolder));
  EXPECT_EQ(manager().ActiveCount(), Depth * PerHolder * Made);
  Quarters(4);
  EXPECT_EQ(manager().ActiveCount(), 0);
  EXPECT_FLOAT_EQ(value, 2.0f);
}

}  // namespace
}  // namespace ff::test

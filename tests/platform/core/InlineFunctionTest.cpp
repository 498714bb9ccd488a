// A callable held in place: it behaves as std::function does (copies own their state, a moved-from
// one is empty, an empty one throws), and each held callable is made and destroyed exactly once.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "platform/core/InlineFunction.h"

namespace ff::test {
namespace {

// Counts the copies of it alive, so leaks and double destruction show.
struct Tracked {
  std::shared_ptr<int> alive;
  explicit Tracked(std::shared_ptr<int> a) : alive(std::move(a)) { ++*alive; }
  Tracked(const Tracked& o) : alive(o.alive) { ++*alive; }
  Tracked(Tracked&& o) noexcept : alive(o.alive) { ++*alive; }
  Tracked& operator=(const Tracked&) = delete;
  ~Tracked() { --*alive; }
};

using Small = InlineFunction<int(int), 32>;

TEST(InlineFunctionTest, HeldCallablesLiveExactlyAsLongAsTheirHolders) {
  // In place and on the heap alike: a capture that fits and one that does not.
  auto alive = std::make_shared<int>(0);
  {
    Tracked t(alive);
    std::array<char, 64> big{};
    big[0] = 5;
    Small inPlace = [t](int x) { return x + 1; };
    Small onHeap = [t, big](int x) { return x + big[0]; };
    static_assert(Small::HeldInPlace<decltype([t](int x) { return x + 1; })>());
    static_assert(!Small::HeldInPlace<decltype([t, big](int x) { return x + big[0]; })>());
    EXPECT_EQ(*alive, 3);
    Small copied = inPlace, heapCopy = onHeap;
    EXPECT_EQ(*alive, 5);
    Small moved = std::move(copied), heapMoved = std::move(heapCopy);
    EXPECT_EQ(*alive, 5) << "a move leaves one live callable, not two";
    EXPECT_FALSE(copied);
    EXPECT_FALSE(heapCopy);
    EXPECT_EQ(moved(1), 2);
    EXPECT_EQ(heapMoved(1), 6);
    moved = nullptr;
    Small& same = heapMoved;
    heapMoved = same;  // assigning itself keeps it
    EXPECT_EQ(heapMoved(2), 7);
    EXPECT_EQ(*alive, 4);
    inPlace = onHeap;  // one kind replaced by the other
    EXPECT_EQ(inPlace(0), 5);
    EXPECT_EQ(*alive, 4);
  }
  EXPECT_EQ(*alive, 0);
}

TEST(InlineFunctionTest, ACopyOwnsItsStateAndAnEmptyOneThrowsWhenCalled) {
  Small counter = [n = 0](int step) mutable { return n += step; };
  EXPECT_EQ(counter(1), 1);
  Small copy = counter;
  EXPECT_EQ(copy(10), 11);
  EXPECT_EQ(counter(1), 2) << "the copy counted on its own";

  Small none;
  Small fromNull = nullptr;
  int (*noPointer)(int) = nullptr;
  Small fromNullPointer = noPointer;
  for (const Small* f : {&none, &fromNull, &fromNullPointer}) {
    EXPECT_FALSE(*f);
    EXPECT_TRUE(*f == nullptr);
    EXPECT_THROW((*f)(1), std::bad_function_call);
  }
  Small fromPointer = +[](int x) { return -x; };
  EXPECT_EQ(fromPointer(3), -3);
}

TEST(InlineFunctionTest, ADelayedActionsUsualCapturesFitTheDefaultRoom) {
  // Three shared handles and a number: more than std::function keeps in place.
  auto a = std::make_shared<int>(1), b = std::make_shared<int>(2), c = std::make_shared<int>(3);
  std::string result;
  auto action = [a, b, c, session = 7, &result] { result = std::to_string(*a + *b + *c + session); };
  static_assert(InlineFunction<void()>::HeldInPlace<decltype(action)>());
  InlineFunction<void()> f = action;
  InlineFunction<void()> later = std::move(f);
  later();
  EXPECT_EQ(result, "13");
}

}  // namespace
}  // namespace ff::test

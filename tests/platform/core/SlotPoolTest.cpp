// Slots with generations: an id kept past its slot's life stops matching, whoever holds the slot next.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/core/SlotPool.h"

namespace ff::test {
namespace {

TEST(SlotPoolTest, AGivenUpSlotIsReusedLastFreedFirstAndItsOldIdsStopMatching) {
  SlotPool<int> pool;
  const std::uint32_t a = pool.Acquire(), b = pool.Acquire(), c = pool.Acquire();
  EXPECT_EQ(a, 1u) << "index 0 is the null slot and is never handed out";
  EXPECT_EQ(pool.LiveCount(), 3u);
  const std::uint32_t oldA = pool.generation(a), oldC = pool.generation(c);
  pool.Release(a);
  pool.Release(c);
  EXPECT_FALSE(pool.Matches(a, oldA));
  EXPECT_FALSE(pool.Matches(0, pool.generation(0))) << "the null slot matches nothing";
  EXPECT_TRUE(pool.Matches(b, pool.generation(b)));
  EXPECT_EQ(pool.LiveCount(), 1u);
  EXPECT_EQ(pool.Acquire(), c);
  EXPECT_EQ(pool.Acquire(), a);
  EXPECT_FALSE(pool.Matches(c, oldC)) << "the next tenant has a generation of its own";
  EXPECT_EQ(pool.Acquire(), 4u);
  EXPECT_EQ(pool.size(), 5u);
}

TEST(SlotPoolTest, ARetiredSlotStaysOutUntilRecycledAndSlotsMadeAheadGoOutInTheOrderRecycled) {
  // A table that makes its slots ahead (the tweens) and gives up a slot in two steps: its ids die at
  // once, its room is handed out again only later.
  SlotPool<std::vector<int>> pool;
  for (int i = 0; i < 3; ++i) pool.Grow();
  for (std::uint32_t i = 3; i >= 1; --i) pool.Recycle(i);
  EXPECT_EQ(pool.Acquire(), 1u);
  EXPECT_EQ(pool.Acquire(), 2u);
  const std::uint32_t generation = pool.generation(1);
  pool[1].push_back(7);
  pool.Retire(1);
  EXPECT_FALSE(pool.Matches(1, generation));
  EXPECT_EQ(pool.Acquire(), 3u) << "a retired slot is not handed out before it is recycled";
  EXPECT_EQ(pool.Acquire(), 4u);
  pool.Recycle(1);
  EXPECT_EQ(pool.Acquire(), 1u);
  EXPECT_EQ(pool[1], std::vector<int>{7}) << "a reused slot keeps what it held, for its owner to reset";
}

TEST(SlotPoolTest, WithoutANullSlotIndexZeroIsAnOrdinarySlot) {
  // The physics world's tables: the components keep their slot, and slot 0 is a collider like any.
  SlotPool<int, FirstSlot::Used> pool;
  const std::uint32_t a = pool.Acquire();
  EXPECT_EQ(a, 0u);
  EXPECT_TRUE(pool.Matches(a, pool.generation(a)));
  pool.Release(a);
  EXPECT_EQ(pool.LiveCount(), 0u);
  EXPECT_EQ(pool.Acquire(), 0u);
}

}  // namespace
}  // namespace ff::test

// Slots handed out by index, each with a generation that moves on when the slot is given up, so an id
// (index and generation) kept past its slot's life stops matching instead of naming the next tenant.
// Given-up slots are handed out again last-freed-first; a table with a null slot never hands out
// index 0, so a zero id names nothing. The scene's object table, the tweens and the physics world's
// bodies and colliders all keep their slots here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/Expect.h"

namespace ff {

enum class FirstSlot { Null, Used };

// The first slot's use is fixed with the type, so a lookup costs what a hand-written table's does
// (references resolve through this on every use, inline).
template <class T, FirstSlot First = FirstSlot::Null>
class SlotPool {
 public:
  SlotPool() { slots_.resize(first_); }

  // A given-up slot, or a new one at the end. Its value is what the slot last held (reset it as needed).
  std::uint32_t Acquire() {
    if (!free_.empty()) {
      const std::uint32_t index = free_.back();
      free_.pop_back();
      return index;
    }
    return Grow();
  }
  // A new slot at the end, not handed out to anyone: for tables that make their slots ahead of use
  // and Recycle them onto the free list in the order they should go out.
  std::uint32_t Grow() {
    slots_.emplace_back();
    return static_cast<std::uint32_t>(slots_.size() - 1);
  }
  // The slot's ids stop matching; the slot itself is not handed out again until it is recycled.
  void Retire(std::uint32_t index) {
    Slot& s = slots_[index];
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 never names a live generation
  }
  // Back on the free list, next to be handed out.
  void Recycle(std::uint32_t index) {
    Expect(InTable(index), "SlotPool::Recycle of a slot the table does not have");
    free_.push_back(index);
  }
  void Release(std::uint32_t index) {
    Retire(index);
    Recycle(index);
  }

  bool Matches(std::uint32_t index, std::uint32_t generation) const {
    return InTable(index) && slots_[index].generation == generation;
  }
  // The slot's value while the id matches, or null.
  const T* Find(std::uint32_t index, std::uint32_t generation) const {
    if (!InTable(index)) return nullptr;
    const Slot& s = slots_[index];
    return s.generation == generation ? &s.value : nullptr;
  }
  std::uint32_t generation(std::uint32_t index) const { return slots_[index].generation; }
  T& operator[](std::size_t index) { return slots_[index].value; }
  const T& operator[](std::size_t index) const { return slots_[index].value; }

  // Slots made so far, the null slot included: indices run below this.
  std::size_t size() const { return slots_.size(); }
  std::size_t capacity() const { return slots_.capacity(); }
  std::size_t LiveCount() const { return slots_.size() - first_ - free_.size(); }
  void Reserve(std::size_t slots) {
    slots_.reserve(slots);
    free_.reserve(slots);
  }
  // The free list's room follows the table's, so recycling a slot never reaches a new longest list.
  void KeepFreeRoom() { free_.reserve(slots_.capacity()); }

 private:
  // One compare: below the first slot wraps round to far past the end.
  bool InTable(std::uint32_t index) const {
    return static_cast<std::size_t>(index - first_) < slots_.size() - first_;
  }
  struct Slot {
    T value{};
    std::uint32_t generation = 1;
  };
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
  static constexpr std::uint32_t first_ = First == FirstSlot::Null ? 1u : 0u;
};

}  // namespace ff

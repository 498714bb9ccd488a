// Counts the program's heap allocations, so a benchmark can say whether a steady frame allocates.
// It replaces the global operator new and delete: include it in exactly one file of a benchmark.
#pragma once

#include <atomic>
#include <cstdlib>
#include <new>

// Counting operator new pairs with free(); the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace ff::bench {
inline std::atomic<long long> allocations{0};
}  // namespace ff::bench

void* operator new(std::size_t n) {
  ff::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

// Counts the program's heap allocations, so a benchmark can say what the frames of play allocate.
// It replaces the global operator new and delete: include it in exactly one file of a benchmark.
//
// Finding where a frame of play allocates: run with FF_ALLOC_TRACE=N and the first N allocations made
// inside frames of play (event frames included) are printed to stderr as raw stacks. The benchmark brackets each
// frame with BeginFrame() / EndFrame(keep); stacks are captured into fixed
// storage while the frame runs (capturing must not allocate itself) and printed only once the frame
// is known to be one of play. The frames carry "binary(+offset)"; resolve them with
//   grep -o '(+0x[0-9a-f]*)' trace.txt | tr -d '()+' | addr2line -f -C -i -e build/bench/bench_race
#pragma once

#include <execinfo.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

// Counting operator new pairs with free(); the compiler cannot see that they match.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace ff::bench {
inline std::atomic<long long> allocations{0};

class AllocationTrace {
 public:
  static constexpr int kDepth = 24;
  static constexpr int kPerFrame = 256;  // stacks kept per frame; later ones in it are counted only

  // Reads FF_ALLOC_TRACE once; without it the trace costs one branch per allocation.
  static void Configure() {
    if (const char* n = std::getenv("FF_ALLOC_TRACE")) left_ = std::atoi(n);
    if (left_ > 0) {
      // The first backtrace() loads the unwinder, which allocates: do it outside any frame.
      void* warm[2];
      backtrace(warm, 2);
    }
  }
  static void BeginFrame() {
    captured_ = 0;
    inFrame_ = left_ > 0;
  }
  static void EndFrame(bool keep, long long frameIndex) {
    inFrame_ = false;
    if (!keep || captured_ == 0) return;
    for (int i = 0; i < captured_ && left_ > 0; ++i, --left_) {
      char header[96];
      const int len = std::snprintf(header, sizeof header, "--- play frame %lld, allocation %d of %zu bytes\n",
                                    frameIndex, i + 1, sizes_[i]);
      if (len > 0) (void)!write(2, header, static_cast<std::size_t>(len));
      // Whole stacks: whether Record() and operator new show as frames of their own depends on inlining.
      backtrace_symbols_fd(stacks_[i], depths_[i], 2);
    }
  }
  static void Record(std::size_t n) {
    if (!inFrame_ || inside_ || captured_ >= kPerFrame) return;
    inside_ = true;
    depths_[captured_] = backtrace(stacks_[captured_], kDepth);
    sizes_[captured_] = n;
    ++captured_;
    inside_ = false;
  }

 private:
  static inline int left_ = 0;
  static inline bool inFrame_ = false;
  static inline bool inside_ = false;
  static inline int captured_ = 0;
  static inline void* stacks_[kPerFrame][kDepth];
  static inline int depths_[kPerFrame];
  static inline std::size_t sizes_[kPerFrame];
};
}  // namespace ff::bench

void* operator new(std::size_t n) {
  ff::bench::allocations.fetch_add(1, std::memory_order_relaxed);
  ff::bench::AllocationTrace::Record(n);
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

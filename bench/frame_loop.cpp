// The frame loop's own cost: 1,000 behaviours that do nothing, stepped at 60 frames per second.
// Also counts heap allocations in steady frames (the goal is none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"


namespace {

class Idle : public ff::Cloneable<Idle> {
 protected:
  void PhysicsStep() override {}
  void Update() override {}
  void LateUpdate() override {}
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  ff::Engine engine(ff::Engine::Settings{1});
  const auto count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) engine.scene().CreateObject("Idle").AddComponent<Idle>();
  for (int i = 0; i < 120; ++i) engine.Frame(1.0 / 60.0);  // past first activations

  const long long before = ff::bench::allocations.load();
  long long frames = 0;
  for (auto _ : state) {
    engine.Frame(1.0 / 60.0);
    ++frames;
  }
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(ff::bench::allocations.load() - before) / static_cast<double>(frames));
  state.counters["behaviours"] = static_cast<double>(count);
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

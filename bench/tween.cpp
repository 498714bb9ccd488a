// The tween manager's update with 10,000 running tweens (goal: at most 1 ms), moving transforms and
// plain values, and the heap allocations of a steady update (goal: none).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"


namespace {

// Half the tweens move transforms (world position, endless yoyo), half drive plain floats, the way
// fades of colours and volumes do.
void BM_TweenUpdate(benchmark::State& state) {
  ff::Engine engine(ff::Engine::Settings{1});
  auto& manager = engine.Service<ff::TweenManager>();
  const auto count = static_cast<int>(state.range(0));
  std::vector<float> values(static_cast<std::size_t>(count / 2), 0.0f);
  for (int i = 0; i < count / 2; ++i) {
    ff::SceneObject& o = engine.scene().CreateObject("Tweened");
    ff::Tweens::Move(o.transform(), ff::Vec3(static_cast<float>(i), 10.0f, 0.0f), 1.0f)
        .SetLoops(-1, ff::LoopType::Yoyo)
        .SetEase(ff::Ease::InOutSine);
    float* v = &values[static_cast<std::size_t>(i)];
    ff::Tweens::To<float>(nullptr, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.75f).SetLoops(-1);
  }
  for (int i = 0; i < 10; ++i) manager.Update(1.0f / 60.0f, 1.0f / 60.0f);  // every tween has started

  const long long before = ff::bench::allocations.load();
  long long updates = 0;
  for (auto _ : state) {
    manager.Update(1.0f / 60.0f, 1.0f / 60.0f);
    ++updates;
  }
  state.counters["allocs_per_update"] =
      benchmark::Counter(static_cast<double>(ff::bench::allocations.load() - before) / static_cast<double>(updates));
  state.counters["tweens"] = static_cast<double>(manager.ActiveCount());
}
BENCHMARK(BM_TweenUpdate)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

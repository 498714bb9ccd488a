// The timed-animation sweep at scale: 1,000 running records of every common kind (target: one sweep
// in at most 0.1 ms), and the worst case of 1,000 records ending in the same frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/services/AnimationManager.h"
#include "platform/core/Engine.h"

namespace {

constexpr int RecordCount = 1000;

struct Fixture {
  ff::Engine engine;
  ff::AnimationManager* manager = nullptr;
  std::vector<ff::SceneObject*> objects;

  Fixture() {
    ff::SceneObject& m = engine.scene().CreateObject("AnimationManager");
    m.SetTag("AnimationManager");
    manager = &m.AddComponent<ff::AnimationManager>();
    for (int i = 0; i < 100; ++i) objects.push_back(&engine.scene().CreateObject("Thing"));
    engine.Frame(1.0 / 60.0);  // first activation
  }
  // Long enough that none ends while measured.
  void Fill(float duration) {
    for (int i = 0; i < RecordCount; ++i) {
      ff::SceneObject& o = *objects[static_cast<std::size_t>(i) % objects.size()];
      switch (i % 4) {
        case 0: manager->AnimatePosition(o, ff::Vec3(0, 10, 0), duration, [] {}); break;
        case 1: manager->AnimateScale(o, ff::Vec3(0), duration); break;
        case 2: manager->AnimateRotation(o, ff::Vec3(0, 90, 0), duration); break;
        default: manager->RunAfterSomeTime(duration, [] {}); break;
      }
    }
  }
};

void BM_SweepRunningRecords(benchmark::State& state) {
  Fixture f;
  f.Fill(1e9f);
  for (auto _ : state) {
    f.manager->Sweep(1.0f / 60.0f, 1.0f / 60.0f, ff::GameTime::PhysicsStep);
  }
  state.counters["records"] = static_cast<double>(f.manager->Records().size());
}
BENCHMARK(BM_SweepRunningRecords)->Unit(benchmark::kMicrosecond);

void BM_SweepAllEndingTogether(benchmark::State& state) {
  Fixture f;
  for (auto _ : state) {
    state.PauseTiming();
    f.Fill(0.0f);
    state.ResumeTiming();
    f.manager->Sweep(1.0f / 60.0f, 1.0f / 60.0f, ff::GameTime::PhysicsStep);
  }
}
BENCHMARK(BM_SweepAllEndingTogether)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

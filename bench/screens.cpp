// The interface's cost per frame for the full main-menu screen (level map with its pulses and shine,
// the tutorial's finger, the coin counter): the whole engine frame with the interface in it, and the
// interface's layout pass alone. Reported in microseconds per frame.
#include <benchmark/benchmark.h>

#include "BenchResources.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "game/GameComponents.h"
#include "game/services/AnimationManager.h"
#include "game/services/EventLog.h"
#include "game/ui/GUIManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"
#include "platform/ui/UiSystem.h"

namespace {

struct MenuScreen {
  ff::Engine engine{ff::Engine::Settings{1}};
  ff::GUIManager* gui = nullptr;

  MenuScreen() {
    engine.Service<ff::Resources>().SetRoots({ff::bench::GeneratedRoot(), ff::bench::SourceRoot()});
    ff::InstallGameServices(engine);
    engine.Service<ff::EventLog>().SetCapacity(64);
    ff::StoreFactory::Install(engine, std::make_unique<ff::MemoryStore>());
    ff::AnalyticsService::Install(engine, std::make_unique<ff::MemoryAnalytics>());
    engine.screen().SetSize(720, 1560);  // the render width the game asks for, on a tall phone
    ff::SceneObject& timing = engine.scene().CreateObject("AnimationManager");
    timing.SetTag("AnimationManager");
    timing.AddComponent<ff::AnimationManager>();
    std::shared_ptr<const ff::Prefab> canvas = engine.Service<ff::Resources>().Load<ff::Prefab>("Prefabs/UI/Canvas");
    if (!canvas) {
      std::fprintf(stderr, "bench_screens: no canvas template under %s\n", ff::bench::SourceRoot().c_str());
      std::exit(1);
    }
    gui = engine.scene().Instantiate(*canvas).GetComponent<ff::GUIManager>();
    gui->SetUIState(ff::UIState::MainMenu, false);
    engine.RunFor(1.0);
    if (gui->guiActiveState != ff::UIState::MainMenu) {
      std::fprintf(stderr, "bench_screens: the main menu did not appear\n");
      std::exit(1);
    }
  }
};

void BM_MainMenuFrame(benchmark::State& state) {
  MenuScreen screen;
  for (auto _ : state) screen.engine.Frame(1.0 / 60.0);
}
BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMicrosecond);

void BM_MainMenuLayout(benchmark::State& state) {
  MenuScreen screen;
  ff::UiSystem& ui = screen.engine.Service<ff::UiSystem>();
  for (auto _ : state) {
    ui.Layout();
    benchmark::DoNotOptimize(ui.drawList().data());
  }
  state.counters["elements"] = static_cast<double>(ui.drawList().size());
}
BENCHMARK(BM_MainMenuLayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

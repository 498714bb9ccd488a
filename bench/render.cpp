// Drawing the game with OpenGL ES 3.0 on Mesa's software renderer, without a window: frames per second
// and draw calls per frame at 720 x 1280 in play on layout 1, the most draw calls any frame of the four
// layouts takes, the time from an empty engine to the first drawn frame, and the resident memory then.
// The player holds the pointer from the start and runs straight, as in the race benchmark.
#include <benchmark/benchmark.h>

#include "BenchResources.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <tuple>

#include "game/GameComponents.h"
#include "game/flow/SceneManager.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "game/presentation/CourseLook.h"
#include "platform/anim/Animator.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/GlHeaders.h"
#include "platform/gfx/GlRenderer.h"
#include "platform/gfx/OffscreenContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"

namespace {

double ResidentMegabytes() {
  std::ifstream status("/proc/self/status");
  std::string key;
  while (status >> key) {
    if (key == "VmRSS:") {
      double kb = 0.0;
      status >> kb;
      return kb / 1024.0;
    }
    status.ignore(4096, '\n');
  }
  return 0.0;
}

struct Game {
  ff::Engine engine{ff::Engine::Settings{1}};
  std::unique_ptr<ff::GlRenderer> renderer;
  ff::SceneManager* session = nullptr;
  ff::GUIManager* gui = nullptr;
  int held = 0;

  explicit Game(int level) {
    engine.screen().SetSize(1080, 1920);
    engine.Service<ff::Resources>().SetRoots({ff::bench::GeneratedRoot(), ff::bench::SourceRoot()});
    ff::InstallGameServices(engine);
    ff::StoreFactory::Install(engine, std::make_unique<ff::MemoryStore>());
    ff::StoreFactory::Of(engine).SetInt(ff::PlayerPreferences::LEVEL, level);
    ff::AnalyticsService::Install(engine, std::make_unique<ff::MemoryAnalytics>());
    std::shared_ptr<const ff::SceneAsset> main = engine.Service<ff::Resources>().Load<ff::SceneAsset>("Scenes/Main");
    if (!main) {
      std::fprintf(stderr, "bench_render: no main scene under %s or %s\n", ff::bench::GeneratedRoot().c_str(), ff::bench::SourceRoot().c_str());
      std::exit(1);
    }
    main->Instantiate(engine.scene());
    session = engine.scene().FindWithTag("SceneManager")->GetComponent<ff::SceneManager>();
    gui = engine.scene().FindWithTag("GUIManager")->GetComponent<ff::GUIManager>();
    ff::CourseLook::Install(engine.Service<ff::RenderSystem>());
    renderer = std::make_unique<ff::GlRenderer>(engine);
  }

  // Press to start and keep holding, straight ahead; a press that fell between physics steps is repeated.
  void Step() {
    ff::Input& in = engine.input();
    const ff::Vec2 centre(360.0f, 400.0f);
    if (session->state == ff::SceneState::MainMenu && session->player && (held == 0 || held > 10)) {
      if (held > 0) in.PointerUp(centre);
      in.PointerDown(centre);
      held = 1;
    } else if (held > 0) {
      in.PointerMove(centre);
      ++held;
    }
    engine.Frame(1.0 / 60.0);
  }
  void Draw() {
    renderer->DrawFrame(720, 1280);
    // Waiting for the pixels makes the figure the renderer's real cost, not just the queueing.
    std::uint8_t px[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
  }
};

bool HaveContext(benchmark::State& state, ff::OffscreenContext& context) {
  if (context.ok()) return true;
  state.SkipWithError(("no OpenGL ES 3.0 context: " + context.error()).c_str());
  return false;
}

void BM_PlayLayout1At720x1280(benchmark::State& state) {
  ff::OffscreenContext context;
  if (!HaveContext(state, context)) return;
  Game game(1);
  for (int i = 0; i < 180; ++i) game.Step();  // built, started, running
  int maxCalls = 0;
  long long calls = 0, frames = 0, instances = 0, triangles = 0, far = 0;
  for (auto _ : state) {
    game.Step();
    game.Draw();
    maxCalls = std::max(maxCalls, game.renderer->stats().drawCalls);
    calls += game.renderer->stats().drawCalls;
    instances += game.renderer->stats().instances;
    triangles += game.renderer->stats().triangles;
    far += game.renderer->stats().farInstances;
    ++frames;
  }
  state.counters["fps"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
  state.counters["draw_calls_max"] = maxCalls;
  state.counters["draw_calls_mean"] = static_cast<double>(calls) / static_cast<double>(std::max(frames, 1LL));
  state.counters["instances_mean"] = static_cast<double>(instances) / static_cast<double>(std::max(frames, 1LL));
  state.counters["triangles_mean"] = static_cast<double>(triangles) / static_cast<double>(std::max(frames, 1LL));
  // Of the instances, those drawn with their mesh's far shape.
  state.counters["far_instances_mean"] = static_cast<double>(far) / static_cast<double>(std::max(frames, 1LL));
  state.SetLabel(context.renderer());
}
BENCHMARK(BM_PlayLayout1At720x1280)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Every layout played for 40 s of game time, every sixth frame drawn: the most draw calls a frame
// takes (the goal is at most 60).
void BM_DrawCallsOnEveryLayout(benchmark::State& state) {
  ff::OffscreenContext context;
  if (!HaveContext(state, context)) return;
  const int layout = static_cast<int>(state.range(0));
  int maxCalls = 0, maxBatches = 0;
  for (auto _ : state) {
    Game game(layout);
    for (int f = 0; f < 60 * 40; ++f) {
      game.Step();
      if (f % 6 != 0) continue;
      game.Draw();
      maxCalls = std::max(maxCalls, game.renderer->stats().drawCalls);
      maxBatches = std::max(maxBatches, game.renderer->stats().worldBatches);
    }
  }
  state.counters["draw_calls_max"] = maxCalls;
  state.counters["world_batches_max"] = maxBatches;
  if (maxCalls > 60) state.SkipWithError("more than 60 draw calls in a frame");
}
BENCHMARK(BM_DrawCallsOnEveryLayout)->DenseRange(1, 4)->Iterations(1)->Unit(benchmark::kSecond);

// From an empty engine to the first drawn frame: services, the main scene, layout 1 built, the GL
// objects and the glyph atlas; the resident memory once it has been drawn.
void BM_StartUpToFirstFrame(benchmark::State& state) {
  ff::OffscreenContext context;
  if (!HaveContext(state, context)) return;
  double rss = 0.0;
  for (auto _ : state) {
    auto game = std::make_unique<Game>(1);
    game->Step();
    game->Draw();
    rss = std::max(rss, ResidentMegabytes());
  }
  state.counters["rss_mb"] = rss;
}
BENCHMARK(BM_StartUpToFirstFrame)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

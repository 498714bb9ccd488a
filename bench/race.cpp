// The race headless: layout 1 with its bots, the whole simulation per frame at 60 frames per second.
// Reports the per-frame cost (median and 99th percentile) and how much game time one second of wall
// time simulates. The runner holds the pointer and steers nowhere; after each result screen it presses
// the button and starts the next session, so level building is part of the figures as in real play.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/GameComponents.h"
#include "game/flow/SceneManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"

namespace {

std::string generatedRoot;
std::string sourceRoot;

std::string EnvOr(const char* name, const std::string& fallback) {
  const char* v = std::getenv(name);
  return v != nullptr && *v != '\0' ? std::string(v) : fallback;
}

struct Race {
  ff::Engine engine{ff::Engine::Settings{1}};
  ff::SceneManager* session = nullptr;
  ff::GUIManager* gui = nullptr;
  int heldFrames = 0;  // 0: the pointer is up
  int sessions = 0;

  Race() {
    engine.Service<ff::Resources>().SetRoots({generatedRoot, sourceRoot});
    ff::InstallGameServices(engine);
    // A soak must not keep every event: the log is read by nothing here.
    engine.Service<ff::EventLog>().SetCapacity(256);
    if (const char* dbg = std::getenv("RACE_EVENTS")) engine.Service<ff::EventLog>().SetSinkFile(dbg);
    ff::StoreFactory::Install(engine, std::make_unique<ff::MemoryStore>());
    ff::AnalyticsService::Install(engine, std::make_unique<ff::MemoryAnalytics>());
    engine.Service<ff::EventLog>().AddListener([this](const ff::EventLog::Event& e) {
      if (e.name == "session_end") ++sessions;
    });
    std::shared_ptr<const ff::SceneAsset> main = engine.Service<ff::Resources>().Load<ff::SceneAsset>("Scenes/Main");
    if (!main) {
      std::fprintf(stderr, "bench_race: no main scene under %s or %s\n", generatedRoot.c_str(), sourceRoot.c_str());
      std::exit(1);
    }
    main->Instantiate(engine.scene());
    session = engine.scene().FindWithTag("SceneManager")->GetComponent<ff::SceneManager>();
    gui = engine.scene().FindWithTag("GUIManager")->GetComponent<ff::GUIManager>();
  }

  // The pointer a player would use: press to start and keep holding; press the result button. A
  // press in a frame without a physics step goes unseen by the runner, so a player presses again.
  void Drive() {
    ff::Input& in = engine.input();
    const ff::Vec2 centre(540.0f, 700.0f);
    // Every session plays layout 1: a win would move the record on to the next layout.
    ff::KeyValueStore& record = ff::StoreFactory::Of(engine);
    if (record.GetInt(ff::PlayerPreferences::LEVEL, 1) != 1) record.SetInt(ff::PlayerPreferences::LEVEL, 1);
    if (gui->PressResultButton()) {
      heldFrames = 0;
      in.PointerUp(centre);
      return;
    }
    const bool waiting = session->state == ff::SceneState::MainMenu && session->player;
    if (waiting && (heldFrames == 0 || heldFrames > 10)) {
      if (heldFrames > 0) in.PointerUp(centre);
      in.PointerDown(centre);
      heldFrames = 1;
    } else if (heldFrames > 0) {
      in.PointerMove(centre);
      ++heldFrames;
    }
  }

  void Frame() {
    Drive();
    engine.Frame(1.0 / 60.0);
  }
};

void BM_RaceLayout1(benchmark::State& state) {
  Race race;
  for (int i = 0; i < 30; ++i) race.Frame();  // the level is built, the first activations are done
  std::vector<double> frameMicros;
  frameMicros.reserve(1 << 16);
  const double gameStart = race.engine.time().Now();
  const auto wallStart = std::chrono::steady_clock::now();
  for (auto _ : state) {
    race.Drive();
    const auto t0 = std::chrono::steady_clock::now();
    race.engine.Frame(1.0 / 60.0);
    const auto t1 = std::chrono::steady_clock::now();
    frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  // Simulated time per wall time counts the frames alone, as the per-frame figures do.
  double wall = 0.0;
  for (double us : frameMicros) wall += us * 1e-6;
  (void)wallStart;
  const double game = race.engine.time().Now() - gameStart;
  std::sort(frameMicros.begin(), frameMicros.end());
  auto pct = [&](double p) {
    if (frameMicros.empty()) return 0.0;
    const auto i = static_cast<std::size_t>(p * static_cast<double>(frameMicros.size() - 1));
    return frameMicros[i];
  };
  state.counters["median_us"] = pct(0.5);
  state.counters["p99_us"] = pct(0.99);
  state.counters["sim_per_wall"] = wall > 0.0 ? game / wall : 0.0;
  state.counters["sessions"] = static_cast<double>(race.sessions);
  state.counters["bots"] = static_cast<double>(race.session->enemies.size());
}
// 36,000 frames: ten minutes of play, many sessions of layout 1.
BENCHMARK(BM_RaceLayout1)->Iterations(36000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The build's generated resources sit next to the benchmark's folder; the hand-written ones in the
  // source tree. The same variables as the tests override both.
  const std::string exe = argc > 0 ? argv[0] : "";
  const std::string exeDir = exe.find('/') == std::string::npos ? "." : exe.substr(0, exe.rfind('/'));
  const std::string source = __FILE__;
  generatedRoot = EnvOr("FF_GENERATED_RESOURCES", exeDir + "/../resources");
  sourceRoot = EnvOr("FF_RESOURCES", source.substr(0, source.rfind("/bench/")) + "/resources");
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

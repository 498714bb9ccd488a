// The race headless: layout 1 with its bots, the whole simulation per frame at 60 frames per second.
// Reports the per-frame cost (median and 99th percentile) and how much game time one second of wall
// time simulates. The runner holds the pointer and steers nowhere; after each result screen it presses
// the button and starts the next session, so level building is part of the figures as in real play.
// Frames that build a level are counted apart from the steady ones (their cost is reported on its
// own), and a counting operator new shows what the steady frames allocate.
#include <benchmark/benchmark.h>

#include "BenchResources.h"

#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>


#include "app/Autopilot.h"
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
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"


namespace {

struct Race {
  ff::Engine engine{ff::Engine::Settings{1}};
  ff::SceneManager* session = nullptr;
  ff::GUIManager* gui = nullptr;
  int heldFrames = 0;  // 0: the pointer is up
  int sessions = 0;
  bool advanceLevels = false;  // false: every session plays layout 1
  // Set: the game's own autopilot plays (steering, result buttons), and the levels move on as won.
  std::unique_ptr<ff::app::Autopilot> pilot;
  long long events = 0;        // every event logged so far
  std::string lastEvent;       // the name of the event logged last, for the slowest frames' breakdown
  long long levelsBuilt = 0;

  explicit Race(bool advance = false, bool autoplay = false) : advanceLevels(advance) {
    if (autoplay) pilot = std::make_unique<ff::app::Autopilot>();
    engine.Service<ff::Resources>().SetRoots({ff::bench::GeneratedRoot(), ff::bench::SourceRoot()});
    ff::InstallGameServices(engine);
    // A soak must not keep every event: the log is read by nothing here.
    engine.Service<ff::EventLog>().SetCapacity(256);
    if (const char* dbg = std::getenv("RACE_EVENTS")) engine.Service<ff::EventLog>().SetSinkFile(dbg);
    ff::StoreFactory::Install(engine, std::make_unique<ff::MemoryStore>());
    ff::AnalyticsService::Install(engine, std::make_unique<ff::MemoryAnalytics>());
    engine.Service<ff::EventLog>().AddListener([this](const ff::EventLog::Event& e) {
      ++events;
      lastEvent = e.name;
      if (e.name == "session_end") ++sessions;
      if (e.name == "level") ++levelsBuilt;
    });
    std::shared_ptr<const ff::SceneAsset> main = engine.Service<ff::Resources>().Load<ff::SceneAsset>("Scenes/Main");
    if (!main) {
      std::fprintf(stderr, "bench_race: no main scene under %s or %s\n", ff::bench::GeneratedRoot().c_str(), ff::bench::SourceRoot().c_str());
      std::exit(1);
    }
    main->Instantiate(engine.scene());
    session = engine.scene().FindWithTag("SceneManager")->GetComponent<ff::SceneManager>();
    gui = engine.scene().FindWithTag("GUIManager")->GetComponent<ff::GUIManager>();
  }

  // The pointer a player would use: press to start and keep holding; press the result button. A
  // press in a frame without a physics step goes unseen by the runner, so a player presses again.
  void Drive() {
    if (pilot) {
      pilot->BeforeFrame(engine, 1.0 / 60.0);
      return;
    }
    ff::Input& in = engine.input();
    const ff::Vec2 centre(540.0f, 700.0f);
    // Every session plays layout 1 (a win would move the record on to the next layout), or, for the
    // run through the levels, the level after the sessions played so far.
    ff::KeyValueStore& record = ff::StoreFactory::Of(engine);
    const int level = advanceLevels ? sessions + 1 : 1;
    if (record.GetInt(ff::PlayerPreferences::LEVEL, 1) != level) record.SetInt(ff::PlayerPreferences::LEVEL, level);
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

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0.0;
  return sorted[static_cast<std::size_t>(p * static_cast<double>(sorted.size() - 1))];
}

// A frame that builds a level is a construction frame: its cost is reported on its own. A steady frame
// is one in which nothing happened that the game logs (no pickup, gate, death, state change, level)
// and no object was made or removed: those are where the allocation goal holds. Every frame that is not a construction frame counts
// towards the simulation figures, events or not.
void RunRace(benchmark::State& state, bool advanceLevels, bool autoplay = false) {
  ff::bench::AllocationTrace::Configure();
  Race race(advanceLevels, autoplay);
  for (int i = 0; i < 30; ++i) race.Frame();  // the level is built, the first activations are done
  std::vector<double> simMicros, buildMicros;
  // What each simulated frame was doing, so the slowest 1% can be told apart at the end.
  struct FrameNote {
    double us;
    int subSteps;  // of its physics step (0: none this frame)
    int bodies;
    bool events;
    std::string event;  // the last event logged in it, if any
  };
  std::vector<FrameNote> notes;
  notes.reserve(1 << 16);
  simMicros.reserve(1 << 16);
  buildMicros.reserve(64);
  long long steadyFrames = 0, steadyAllocs = 0, steadyFramesAllocating = 0;
  const double gameStart = race.engine.time().Now();
  for (auto _ : state) {
    race.Drive();
    const long long events = race.events, levels = race.levelsBuilt;
    const std::size_t objects = race.engine.scene().ObjectCount();
    const long long allocsBefore = ff::bench::allocations.load(std::memory_order_relaxed);
    ff::bench::AllocationTrace::BeginFrame();
    const auto t0 = std::chrono::steady_clock::now();
    race.engine.Frame(1.0 / 60.0);
    const auto t1 = std::chrono::steady_clock::now();
    ff::bench::AllocationTrace::EndFrame(
        race.levelsBuilt == levels && race.events == events && race.engine.scene().ObjectCount() == objects,
        static_cast<long long>(simMicros.size() + buildMicros.size()));
    const long long allocs = ff::bench::allocations.load(std::memory_order_relaxed) - allocsBefore;
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    if (race.levelsBuilt != levels) {
      buildMicros.push_back(us);
    } else {
      simMicros.push_back(us);
      const ff::PhysicsWorld& world = race.engine.Service<ff::PhysicsWorld>();
      notes.push_back(FrameNote{us, race.engine.PhysicsStepsLastFrame() > 0 ? world.lastSubSteps() : 0,
                                world.bodyCount(), race.events != events,
                                race.events != events ? race.lastEvent : std::string()});
      if (race.events == events && race.engine.scene().ObjectCount() == objects) {
        ++steadyFrames;
        steadyAllocs += allocs;
        if (allocs != 0) ++steadyFramesAllocating;
      }
    }
  }
  // Simulated time per wall time counts the frames alone, as the per-frame figures do.
  double wall = 0.0;
  for (double us : simMicros) wall += us * 1e-6;
  for (double us : buildMicros) wall += us * 1e-6;
  const double game = race.engine.time().Now() - gameStart;
  std::sort(simMicros.begin(), simMicros.end());
  const double p99Cut = Percentile(simMicros, 0.99);
  int top = 0, topEvents = 0, topNoStep = 0, topOneSub = 0, topFewSubs = 0, topManySubs = 0;
  double topBodies = 0.0, allBodies = 0.0;
  std::map<std::string, int> topByEvent;
  for (const FrameNote& n : notes) {
    allBodies += n.bodies;
    if (n.us < p99Cut) continue;
    ++top;
    if (n.events) ++topByEvent[n.event];
    topEvents += n.events ? 1 : 0;
    topBodies += n.bodies;
    if (n.subSteps == 0) {
      ++topNoStep;
    } else if (n.subSteps == 1) {
      ++topOneSub;
    } else if (n.subSteps < 8) {
      ++topFewSubs;
    } else {
      ++topManySubs;
    }
  }
  std::sort(buildMicros.begin(), buildMicros.end());
  const double median = Percentile(simMicros, 0.5), p99 = Percentile(simMicros, 0.99);
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["p99_over_median"] = median > 0.0 ? p99 / median : 0.0;
  state.counters["max_us"] = simMicros.empty() ? 0.0 : simMicros.back();
  state.counters["build_frames"] = static_cast<double>(buildMicros.size());
  state.counters["build_median_us"] = Percentile(buildMicros, 0.5);
  state.counters["build_max_us"] = buildMicros.empty() ? 0.0 : buildMicros.back();
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["allocs_per_steady_frame"] =
      steadyFrames > 0 ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0;
  state.counters["steady_frames_allocating"] = static_cast<double>(steadyFramesAllocating);
  state.counters["sim_per_wall"] = wall > 0.0 ? game / wall : 0.0;
  state.counters["sessions"] = static_cast<double>(race.sessions);
  state.counters["bots"] = static_cast<double>(race.session->enemies.size());
  std::printf("%s: median %.1f us, p99 %.1f us, p99/median %.2f, max %.1f us; %zu construction frames "
              "(median %.1f us, max %.1f us); %lld steady frames, %.3f allocations per steady frame "
              "(%lld frames allocating); %d sessions\n",
              autoplay ? "autoplay" : advanceLevels ? "levels 1-10" : "layout 1", median, p99, median > 0.0 ? p99 / median : 0.0,
              simMicros.empty() ? 0.0 : simMicros.back(), buildMicros.size(), Percentile(buildMicros, 0.5),
              buildMicros.empty() ? 0.0 : buildMicros.back(), steadyFrames,
              steadyFrames > 0 ? static_cast<double>(steadyAllocs) / static_cast<double>(steadyFrames) : 0.0,
              steadyFramesAllocating, race.sessions);
  if (top > 0 && !notes.empty()) {
    std::printf("  slowest 1%% (%d frames from %.1f us): %d with a logged event; physics sub-steps: %d none, %d one, "
                "%d two to seven, %d eight or more; %.0f bodies on average (%.0f over all frames)\n",
                top, p99Cut, topEvents, topNoStep, topOneSub, topFewSubs, topManySubs, topBodies / top,
                allBodies / static_cast<double>(notes.size()));
    std::printf("  their last logged events:");
    for (const auto& [name, count] : topByEvent) std::printf(" %s %d;", name.c_str(), count);
    std::printf("\n");
  }
}

void BM_RaceLayout1(benchmark::State& state) { RunRace(state, false); }
// 36,000 frames: ten minutes of play, many sessions of layout 1.
BENCHMARK(BM_RaceLayout1)->Iterations(36000)->Unit(benchmark::kMillisecond);

// Each session moves on to the next level: ten sessions walk through levels 1 to 10.
void BM_RaceLevels(benchmark::State& state) { RunRace(state, true); }
BENCHMARK(BM_RaceLevels)->Iterations(36000)->Unit(benchmark::kMillisecond);

// The autopilot plays as a person would: it steers for wings and roads, rarely falls, and moves on
// through the levels it wins (about ten in 36,000 frames). This is the frame cost of real play.
void BM_RaceAutoplay(benchmark::State& state) { RunRace(state, false, true); }
BENCHMARK(BM_RaceAutoplay)->Iterations(36000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();

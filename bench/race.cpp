// The race headless: layout 1 with its bots, the whole simulation per frame at 60 frames per second.
// Reports the per-frame cost (median and 99th percentile) and how much game time one second of wall
// time simulates. The runner holds the pointer and steers nowhere; after each result screen it presses
// the button and starts the next session, so level building is part of the figures as in real play.
// Frames that build a level and the frames outside play (menus, result screens, transitions) are
// counted apart from the frames of play, and a counting operator new shows what each kind allocates.
#include <benchmark/benchmark.h>

#include "BenchResources.h"

#include "AllocationCounter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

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

// Runs of the autoplay benchmark; its figures are the medians over them.
#ifndef FF_RACE_RUNS
#define FF_RACE_RUNS 3
#endif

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
    // As in the headless game, the log keeps no event in memory: the listener below reads each one.
    engine.Service<ff::EventLog>().SetCapacity(0);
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

// A frame that builds a level is a construction frame: its cost is reported on its own. A play frame
// is one that starts with the runner in play (scene state InGame): events, pickups, deaths and wins
// included. The other frames (menus, result screens, the dead and win stages, the screen transitions
// between them) are reported apart. A steady frame is a play frame in which nothing happened that
// the game logs and no object was made or removed (the older, narrower figure, kept beside it).
// The autopilot's own cost (it reads the scene before each frame) is timed apart from the frame.
struct RunFigures {
  double playMedian = 0, playP99 = 0, playRatio = 0, allocsPerPlayFrame = 0, autopilotMean = 0, frameMean = 0,
         realTime = 0, cpuMedian = 0, cpuP99 = 0, cpuRatio = 0, insnMedian = 0, insnP99 = 0, insnRatio = 0;
};

// The time this thread has run, in microseconds: a frame's cost without the time the machine's other
// work took the processor away (the machine is shared; a phone runs the game in the foreground).
double ThreadMicros() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) * 1e-3;
}
// The instructions this thread has retired, from the processor's counter: the frame's work in a
// measure the machine's load cannot move. Where the counter cannot be had (a virtual machine without
// it, a kernel that forbids it), `available()` is false and the figures say so; there
// scripts/frame-instructions.py counts the same frames' instructions under callgrind.
class InstructionCounter {
 public:
  InstructionCounter() {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof(attr);
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    fd_ = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    if (fd_ >= 0 && Read() < 0) {
      close(fd_);
      fd_ = -1;
    }
  }
  ~InstructionCounter() {
    if (fd_ >= 0) close(fd_);
  }
  InstructionCounter(const InstructionCounter&) = delete;
  InstructionCounter& operator=(const InstructionCounter&) = delete;
  bool available() const { return fd_ >= 0; }
  // The count so far, or -1 when there is no counter.
  long long Read() const {
    long long n = 0;
    if (fd_ < 0 || read(fd_, &n, sizeof(n)) != static_cast<ssize_t>(sizeof(n))) return -1;
    return n;
  }

 private:
  int fd_ = -1;
};

std::map<std::string, std::vector<RunFigures>>& Runs() {
  static std::map<std::string, std::vector<RunFigures>> runs;
  return runs;
}

void RunRace(benchmark::State& state, bool advanceLevels, bool autoplay = false) {
  ff::bench::AllocationTrace::Configure();
  Race race(advanceLevels, autoplay);
  for (int i = 0; i < 30; ++i) race.Frame();  // the level is built, the first activations are done
  std::vector<double> simMicros, buildMicros, playMicros, driveMicros, playCpuMicros, playInstructions;
  const InstructionCounter counter;
  // What each simulated frame was doing, so the slowest 1% can be told apart at the end.
  struct FrameNote {
    double us;
    int subSteps;  // of its physics step (0: none this frame)
    int bodies;
    bool events;
    const char* event;  // the last event logged in it, if any (kept in `eventNames`)
    bool play;
    bool allocated;  // went to the heap
    bool objects;    // made or removed scene objects (pools hand trees out and take them back)
    long long level;  // levels built so far
    double t;         // game time at its end
  };
  std::vector<FrameNote> notes;
  std::map<std::string, int> eventNames;
  notes.reserve(1 << 16);
  simMicros.reserve(1 << 16);
  playMicros.reserve(1 << 16);
  playCpuMicros.reserve(1 << 16);
  playInstructions.reserve(1 << 16);
  driveMicros.reserve(1 << 16);
  buildMicros.reserve(64);
  long long steadyFrames = 0, steadyAllocs = 0, steadyFramesAllocating = 0;
  long long playFrames = 0, playAllocs = 0, playFramesAllocating = 0, playEventFrames = 0, playEventAllocs = 0;
  long long otherFrames = 0, otherAllocs = 0, buildAllocs = 0;
  const double gameStart = race.engine.time().Now();
  for (auto _ : state) {
    const auto d0 = std::chrono::steady_clock::now();
    race.Drive();
    const auto d1 = std::chrono::steady_clock::now();
    const long long events = race.events, levels = race.levelsBuilt;
    const std::size_t objects = race.engine.scene().ObjectCount();
    const bool play = race.session->state == ff::SceneState::InGame;
    const long long allocsBefore = ff::bench::allocations.load(std::memory_order_relaxed);
    ff::bench::AllocationTrace::BeginFrame();
    const long long i0 = counter.Read();
    const double c0 = ThreadMicros();
    const auto t0 = std::chrono::steady_clock::now();
    race.engine.Frame(1.0 / 60.0);
    const auto t1 = std::chrono::steady_clock::now();
    const double cpu = ThreadMicros() - c0;
    const long long instructions = counter.Read() - i0;
    const bool built = race.levelsBuilt != levels;
    ff::bench::AllocationTrace::EndFrame(play && !built, static_cast<long long>(simMicros.size() + buildMicros.size()));
    const long long allocs = ff::bench::allocations.load(std::memory_order_relaxed) - allocsBefore;
    const double us = std::chrono::duration<double, std::micro>(t1 - t0).count();
    driveMicros.push_back(std::chrono::duration<double, std::micro>(d1 - d0).count());
    if (built) {
      buildMicros.push_back(us);
      buildAllocs += allocs;
      continue;
    }
    simMicros.push_back(us);
    const bool logged = race.events != events;
    const ff::PhysicsWorld& world = race.engine.Service<ff::PhysicsWorld>();
    notes.push_back(FrameNote{us, race.engine.PhysicsStepsLastFrame() > 0 ? world.lastSubSteps() : 0,
                              world.bodyCount(), logged,
                              logged ? eventNames.try_emplace(race.lastEvent, 0).first->first.c_str() : nullptr,
                              play, allocs != 0, race.engine.scene().ObjectCount() != objects, race.levelsBuilt,
                              race.engine.time().Now()});
    if (!play) {
      ++otherFrames;
      otherAllocs += allocs;
      continue;
    }
    playMicros.push_back(us);
    playCpuMicros.push_back(cpu);
    if (counter.available()) playInstructions.push_back(static_cast<double>(instructions));
    ++playFrames;
    playAllocs += allocs;
    if (allocs != 0) ++playFramesAllocating;
    if (logged) {
      ++playEventFrames;
      playEventAllocs += allocs;
    }
    if (!logged && race.engine.scene().ObjectCount() == objects) {
      ++steadyFrames;
      steadyAllocs += allocs;
      if (allocs != 0) ++steadyFramesAllocating;
    }
  }
  // Simulated time per wall time counts the frames alone, as the per-frame figures do; the real-time
  // figure of a headless autoplay adds the autopilot's look before each frame.
  double wall = 0.0, drive = 0.0;
  for (double us : simMicros) wall += us * 1e-6;
  for (double us : buildMicros) wall += us * 1e-6;
  for (double us : driveMicros) drive += us * 1e-6;
  const double game = race.engine.time().Now() - gameStart;
  const double frames = static_cast<double>(driveMicros.size());
  // RACE_FRAMES=FILE writes what each simulated frame did, one line a frame (the last run's), for a
  // look at where the slow ones fall: time, sub-steps, bodies, logged, in play, objects made or
  // removed, levels built, game time.
  if (const char* path = std::getenv("RACE_FRAMES")) {
    if (FILE* out = std::fopen(path, "w")) {
      std::fprintf(out, "# us sub_steps bodies logged play objects levels t\n");
      for (const FrameNote& n : notes) {
        std::fprintf(out, "%.2f %d %d %d %d %d %lld %.4f\n", n.us, n.subSteps, n.bodies, n.events ? 1 : 0,
                     n.play ? 1 : 0, n.objects ? 1 : 0, n.level, n.t);
      }
      std::fclose(out);
    } else {
      std::fprintf(stderr, "bench_race: cannot write RACE_FRAMES file %s\n", path);
    }
  }
  std::sort(simMicros.begin(), simMicros.end());
  std::sort(playMicros.begin(), playMicros.end());
  std::sort(playCpuMicros.begin(), playCpuMicros.end());
  std::sort(playInstructions.begin(), playInstructions.end());
  std::sort(driveMicros.begin(), driveMicros.end());
  const double p99Cut = Percentile(simMicros, 0.99);
  int top = 0, topEvents = 0, topNoStep = 0, topOneSub = 0, topFewSubs = 0, topManySubs = 0, topAllocating = 0,
      topObjects = 0, topQuiet = 0, allObjects = 0;
  double topBodies = 0.0, allBodies = 0.0;
  std::map<std::string, int> topByEvent;
  for (const FrameNote& n : notes) {
    allBodies += n.bodies;
    allObjects += n.objects ? 1 : 0;
    if (n.us < p99Cut) continue;
    ++top;
    topAllocating += n.allocated ? 1 : 0;
    topObjects += n.objects ? 1 : 0;
    topQuiet += !n.events && !n.objects && !n.allocated && n.subSteps <= 1 ? 1 : 0;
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
  auto per = [](long long n, long long over) {
    return over > 0 ? static_cast<double>(n) / static_cast<double>(over) : 0.0;
  };
  RunFigures f;
  f.playMedian = Percentile(playMicros, 0.5);
  f.playP99 = Percentile(playMicros, 0.99);
  f.playRatio = f.playMedian > 0.0 ? f.playP99 / f.playMedian : 0.0;
  f.cpuMedian = Percentile(playCpuMicros, 0.5);
  f.cpuP99 = Percentile(playCpuMicros, 0.99);
  f.cpuRatio = f.cpuMedian > 0.0 ? f.cpuP99 / f.cpuMedian : 0.0;
  f.insnMedian = Percentile(playInstructions, 0.5);
  f.insnP99 = Percentile(playInstructions, 0.99);
  f.insnRatio = f.insnMedian > 0.0 ? f.insnP99 / f.insnMedian : 0.0;
  f.allocsPerPlayFrame = per(playAllocs, playFrames);
  f.autopilotMean = frames > 0 ? drive * 1e6 / frames : 0.0;
  f.frameMean = frames > 0 ? wall * 1e6 / frames : 0.0;
  f.realTime = wall + drive > 0.0 ? game / (wall + drive) : 0.0;
  const double median = Percentile(simMicros, 0.5), p99 = Percentile(simMicros, 0.99);
  state.counters["median_us"] = median;
  state.counters["p99_us"] = p99;
  state.counters["p99_over_median"] = median > 0.0 ? p99 / median : 0.0;
  state.counters["max_us"] = simMicros.empty() ? 0.0 : simMicros.back();
  state.counters["play_frames"] = static_cast<double>(playFrames);
  state.counters["play_median_us"] = f.playMedian;
  state.counters["play_p99_us"] = f.playP99;
  state.counters["play_p99_over_median"] = f.playRatio;
  state.counters["play_cpu_p99_over_median"] = f.cpuRatio;
  if (counter.available()) state.counters["play_instructions_p99_over_median"] = f.insnRatio;
  state.counters["allocs_per_play_frame"] = f.allocsPerPlayFrame;
  state.counters["play_frames_allocating"] = static_cast<double>(playFramesAllocating);
  state.counters["other_frames"] = static_cast<double>(otherFrames);
  state.counters["allocs_per_other_frame"] = per(otherAllocs, otherFrames);
  state.counters["build_frames"] = static_cast<double>(buildMicros.size());
  state.counters["build_median_us"] = Percentile(buildMicros, 0.5);
  state.counters["build_max_us"] = buildMicros.empty() ? 0.0 : buildMicros.back();
  state.counters["allocs_per_build_frame"] = per(buildAllocs, static_cast<long long>(buildMicros.size()));
  state.counters["steady_frames"] = static_cast<double>(steadyFrames);
  state.counters["allocs_per_steady_frame"] = per(steadyAllocs, steadyFrames);
  state.counters["sim_per_wall"] = wall > 0.0 ? game / wall : 0.0;
  if (autoplay) {
    state.counters["autopilot_mean_us"] = f.autopilotMean;
    state.counters["autopilot_median_us"] = Percentile(driveMicros, 0.5);
    state.counters["frame_mean_us"] = f.frameMean;
    state.counters["autopilot_over_frame"] = f.frameMean > 0.0 ? f.autopilotMean / f.frameMean : 0.0;
    state.counters["real_time_x"] = f.realTime;
  }
  state.counters["sessions"] = static_cast<double>(race.sessions);
  state.counters["bots"] = static_cast<double>(race.session->enemies.size());
  const char* name = autoplay ? "autoplay" : advanceLevels ? "levels 1-10" : "layout 1";
  Runs()[name].push_back(f);
  std::printf("%s: %lld play frames: median %.1f us, p99 %.1f us, p99/median %.2f; %.4f allocations per play frame "
              "(%lld in %lld frames allocating; %lld in the %lld frames with an event); max %.1f us\n",
              name, playFrames, f.playMedian, f.playP99, f.playRatio, f.allocsPerPlayFrame, playAllocs,
              playFramesAllocating, playEventAllocs, playEventFrames, simMicros.empty() ? 0.0 : simMicros.back());
  std::printf("  the same frames in this thread's processor time: median %.1f us, p99 %.1f us, p99/median %.2f\n",
              f.cpuMedian, f.cpuP99, f.cpuRatio);
  if (counter.available()) {
    std::printf("  the same frames in instructions: median %.0f, p99 %.0f, p99/median %.2f\n", f.insnMedian, f.insnP99,
                f.insnRatio);
  } else {
    std::printf("  the same frames in instructions: no instruction counter on this machine "
                "(scripts/frame-instructions.py counts them under callgrind)\n");
  }
  std::printf("  apart: %lld other frames (menus, result screens, stages, transitions), %.2f allocations each; "
              "%zu construction frames (median %.1f us, max %.1f us), %.0f allocations each; %lld steady frames, "
              "%.4f allocations each; %d sessions\n",
              otherFrames, per(otherAllocs, otherFrames), buildMicros.size(), Percentile(buildMicros, 0.5),
              buildMicros.empty() ? 0.0 : buildMicros.back(),
              per(buildAllocs, static_cast<long long>(buildMicros.size())),
              steadyFrames, per(steadyAllocs, steadyFrames), race.sessions);
  if (autoplay) {
    std::printf("  autopilot %.1f us a frame against the frame's own %.1f us (%.2f); "
                "headless autoplay %.0fx real time\n",
                f.autopilotMean, f.frameMean, f.frameMean > 0.0 ? f.autopilotMean / f.frameMean : 0.0, f.realTime);
  }
  if (top > 0 && !notes.empty()) {
    std::printf("  slowest 1%% (%d frames from %.1f us): %d with a logged event; physics sub-steps: %d none, %d one, "
                "%d two to seven, %d eight or more; %.0f bodies on average (%.0f over all frames)\n",
                top, p99Cut, topEvents, topNoStep, topOneSub, topFewSubs, topManySubs, topBodies / top,
                allBodies / static_cast<double>(notes.size()));
    std::printf("  of them %d allocating, %d that made or removed objects (%d of all %zu frames), %d with none of "
                "these, one sub-step at most and no event\n",
                topAllocating, topObjects, allObjects, notes.size(), topQuiet);
    std::printf("  their last logged events:");
    for (const auto& [event, count] : topByEvent) std::printf(" %s %d;", event.c_str(), count);
    std::printf("\n");
    // What kinds of frame of play cost what: the quiet ones (one sub-step, nothing logged), those
    // with an event, and those whose step took several sub-steps (fast runners sweeping).
    std::vector<double> quiet, withEvent, swept;
    for (const FrameNote& n : notes) {
      if (!n.play) continue;
      if (n.subSteps > 1) {
        swept.push_back(n.us);
      } else if (n.events) {
        withEvent.push_back(n.us);
      } else if (n.subSteps == 1) {
        quiet.push_back(n.us);
      }
    }
    for (std::vector<double>* v : {&quiet, &withEvent, &swept}) std::sort(v->begin(), v->end());
    std::printf("  frames of play by kind, median / p99: %zu quiet with one sub-step %.1f / %.1f us; %zu with an event "
                "%.1f / %.1f us; %zu of two or more sub-steps %.1f / %.1f us\n",
                quiet.size(), Percentile(quiet, 0.5), Percentile(quiet, 0.99), withEvent.size(),
                Percentile(withEvent, 0.5), Percentile(withEvent, 0.99), swept.size(), Percentile(swept, 0.5),
                Percentile(swept, 0.99));
  }
}

double Median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0.0 : v[v.size() / 2];
}

// The clock's own spread: one fixed piece of work, the same instructions and memory every time
// (a pass over a 1 MiB table, about the frame's size), repeated as often as a run has frames and
// timed the way the frames are. Its p99 / median is the floor this machine puts under the frames'
// ratio: what the frames spread beyond it is their own work.
struct Spread {
  double median = 0.0, p99 = 0.0;
};
Spread ClockSpread(double targetMicros, int frames) {
  std::vector<std::uint64_t> table(128 * 1024, 1);
  std::uint64_t sum = 0;
  auto pass = [&](int passes) {
    for (int r = 0; r < passes; ++r) {
      for (std::size_t i = 0; i < table.size(); i += 8) {
        sum += table[i] * (i ^ static_cast<std::size_t>(r));
        table[i] = sum;
      }
    }
  };
  auto time = [&](int passes) {
    const auto t0 = std::chrono::steady_clock::now();
    pass(passes);
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
  };
  // As many passes as make the median frame's time (at least one).
  std::vector<double> one;
  for (int i = 0; i < 200; ++i) one.push_back(time(1));
  std::sort(one.begin(), one.end());
  const int passes = std::max(1, static_cast<int>(targetMicros / std::max(Percentile(one, 0.5), 1e-3) + 0.5));
  std::vector<double> us;
  us.reserve(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) us.push_back(time(passes));
  std::sort(us.begin(), us.end());
  benchmark::DoNotOptimize(sum);
  return {Percentile(us, 0.5), Percentile(us, 0.99)};
}

// Medians over the runs of each benchmark (three of the autoplay by default).
void PrintMedians() {
  std::printf("\nmedians over the runs of this invocation:\n");
  for (const auto& [name, runs] : Runs()) {
    auto med = [&](double RunFigures::*field) {
      std::vector<double> v;
      for (const RunFigures& r : runs) v.push_back(r.*field);
      return Median(v);
    };
    std::printf("  %s (%zu runs): play frames median %.1f us, p99 %.1f us, p99/median %.2f; %.4f allocations per "
                "play frame",
                name.c_str(), runs.size(), med(&RunFigures::playMedian), med(&RunFigures::playP99),
                med(&RunFigures::playRatio), med(&RunFigures::allocsPerPlayFrame));
    std::printf("; in processor time median %.1f us, p99 %.1f us, p99/median %.2f", med(&RunFigures::cpuMedian),
                med(&RunFigures::cpuP99), med(&RunFigures::cpuRatio));
    if (med(&RunFigures::insnMedian) > 0.0) {
      std::printf("; in instructions median %.0f, p99 %.0f, p99/median %.2f", med(&RunFigures::insnMedian),
                  med(&RunFigures::insnP99), med(&RunFigures::insnRatio));
    }
    if (name == "autoplay") {
      std::printf("; autopilot %.1f us against the frame's %.1f us; %.0fx real time", med(&RunFigures::autopilotMean),
                  med(&RunFigures::frameMean), med(&RunFigures::realTime));
    }
    std::printf("\n");
    if (name == "autoplay") {
      const Spread c = ClockSpread(med(&RunFigures::playMedian), 36000);
      std::printf("  the clock's own spread: the same work of the median frame's length, timed 36,000 times: median "
                  "%.1f us, p99 %.1f us, p99/median %.2f\n",
                  c.median, c.p99, c.median > 0.0 ? c.p99 / c.median : 0.0);
    }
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
BENCHMARK(BM_RaceAutoplay)->Iterations(36000)->Repetitions(FF_RACE_RUNS)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintMedians();
  return 0;
}

// The headless front-end: the runtime core on a fixed clock (60 frames a second unless told
// otherwise, jittered if asked) stepped as fast as the machine allows, until its stop condition,
// with result lines.
#include "app/HeadlessRuntime.h"

#include <exception>
#include <iostream>
#include <memory>
#include <string>

#include "app/InputRecorder.h"
#include "app/PersonPlayer.h"
#include "app/ScriptedInput.h"
#include "app/SessionResults.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/store/StoreFactory.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace ff::app {

namespace {
// A run that should stop after N sessions but never finishes one must not spin forever.
constexpr double MaxSecondsPerLevel = 600.0;
// Without a stop condition a headless run plays this long.
constexpr double DefaultSeconds = 10.0;
}  // namespace

GameRuntime::Platform NativePlatform(const Options& options) {
  GameRuntime::Platform platform;
  platform.resourceRoots = {FF_DEFAULT_GENERATED_RESOURCES,
                            options.resourcesDir.empty() ? std::string(FF_DEFAULT_RESOURCES) : options.resourcesDir};
  const std::string dataDir = StoreFactory::DataDirectory(options.dataDir);
  platform.installRecord = [dataDir](Engine& engine) -> KeyValueStore& {
    return StoreFactory::Install(engine, SqliteStore::Open(dataDir, std::cerr));
  };
  platform.installServices = [dataDir](Engine& engine) {
    AnalyticsService::Install(engine, std::make_unique<JsonLinesAnalytics>(dataDir, std::cerr));
  };
  return platform;
}

GameRuntime::Players NativePlayers(const Options& options) {
  GameRuntime::Players players;
  if (!options.inputFile.empty()) players.script = std::make_unique<ScriptedInput>(ScriptedInput::Load(options.inputFile));
  if (!options.recordInputFile.empty()) {
    players.recorder = std::make_unique<InputRecorder>();
    players.saveRecording = [file = options.recordInputFile](const InputRecorder& r) { r.Write(file); };
  }
  if (options.autoplay && options.autoplayPerson) {
    auto person = std::make_shared<PersonPlayer>(options.seed, players.recorder.get());
    players.computerPlayer = [person](Engine& engine, double delta) { person->BeforeFrame(engine, delta); };
  } else if (options.autoplay) {
    players.computerPlayer = GameRuntime::AutopilotFor(options, players.recorder.get());
  }
  return players;
}

int RunHeadless(const Options& options) { return RunHeadless(options, std::cout, std::cerr); }

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  try {
    GameRuntime runtime(options, NativePlayers(options));
    const ScriptedInput* script = runtime.script();
    // A script without a stop condition plays itself out: the run ends once the script is spent and
    // no session is open, so the session it played to the end is reported.
    const bool untilScriptEnds = script != nullptr && !options.seconds && !options.levels;
    double seconds = DefaultSeconds;
    if (options.seconds) {
      seconds = *options.seconds;
    } else if (options.levels) {
      seconds = MaxSecondsPerLevel * *options.levels;
    } else if (untilScriptEnds) {
      seconds = script->endTime() + MaxSecondsPerLevel;
    }
    // The display's cadence: fixed, or jittered by a generator of its own so the game's draws stay
    // the same for a seed.
    const double frameDelta = 1.0 / options.fps;
    Random jitter(options.seed ^ 0x6a09e667f3bcc908ull);
    auto nextDelta = [&] {
      if (options.jitter <= 0.0) return frameDelta;
      return frameDelta * (1.0 + options.jitter * (2.0 * static_cast<double>(jitter.Value()) - 1.0));
    };

    SessionResults& results = runtime.results();
    results.OnFinished([&out](const SessionResult& r) { out << r.ToJson() << '\n' << std::flush; });
    runtime.Init(NativePlatform(options));
    Engine& engine = runtime.engine();

    // Game time stops while the game is paused (time scale 0); real time bounds the run all the same.
    const double realLimit = seconds * 10.0 + 60.0;
    auto done = [&] {
      if (options.levels && results.count() >= *options.levels) return true;
      return untilScriptEnds && script->finished() && !results.sessionOpen();
    };
    while (!done() && engine.time().Now() + 1e-9 < seconds && engine.time().RealNow() < realLimit) {
      runtime.Frame(nextDelta());
    }
    runtime.Cleanup();
    if (options.levels && results.count() < *options.levels && !options.seconds) {
      err << "featherfall: " << results.count() << " of " << *options.levels << " sessions finished within "
          << seconds << " s of game time\n";
      return 1;
    }
  } catch (const std::exception& e) {
    err << "featherfall: " << e.what() << '\n';
    return 1;
  }
  return 0;
}

}  // namespace ff::app

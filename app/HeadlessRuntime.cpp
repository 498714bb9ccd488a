// The headless front-end: services for a run without window or sound device, the main scene, and a
// fixed clock (60 frames a second unless told otherwise, jittered if asked) stepped as fast as the
// machine allows, with scripted input, a player and result lines.
#include "app/HeadlessRuntime.h"

#include <exception>
#include <iostream>
#include <memory>
#include <optional>

#include "app/Autopilot.h"
#include "app/InputRecorder.h"
#include "app/PersonPlayer.h"
#include "app/ScriptedInput.h"
#include "app/SessionResults.h"
#include "game/GameComponents.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreFactory.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace ff::app {

namespace {
constexpr const char* MainScene = "Scenes/Main";
// A run that should stop after N sessions but never finishes one must not spin forever.
constexpr double MaxSecondsPerLevel = 600.0;
// Without a stop condition a headless run plays this long.
constexpr double DefaultSeconds = 10.0;
}  // namespace

const char* Version() { return FF_VERSION; }

void SetResourceRoots(Engine& engine, const Options& options) {
  Resources& resources = engine.Service<Resources>();
  resources.SetRoots({FF_DEFAULT_GENERATED_RESOURCES,
                      options.resourcesDir.empty() ? std::string(FF_DEFAULT_RESOURCES) : options.resourcesDir});
}

void LoadMainScene(Engine& engine) {
  std::shared_ptr<const SceneAsset> scene = engine.Service<Resources>().Load<SceneAsset>(MainScene);
  if (!scene) throw FileNotFoundError(std::string(MainScene) + ": the main scene was not found in the resources");
  scene->Instantiate(engine.scene());
}

void SetUpEngine(Engine& engine, const Options& options) {
  SetResourceRoots(engine, options);
  InstallGameServices(engine);
  EventLog& log = engine.Service<EventLog>();
  if (!options.eventsFile.empty()) log.SetSinkFile(options.eventsFile);
  // A run reads its events through listeners and the file; an in-memory window would only grow the
  // process over a long soak.
  log.SetCapacity(0);

  const std::string dataDir = StoreFactory::DataDirectory(options.dataDir);
  KeyValueStore& store = StoreFactory::Install(engine, SqliteStore::Open(dataDir, std::cerr));
  if (options.startLevel) store.SetInt(PlayerPreferences::LEVEL, *options.startLevel);
  AnalyticsService::Install(engine, std::make_unique<JsonLinesAnalytics>(dataDir, std::cerr));

  LoadMainScene(engine);
}

int RunHeadless(const Options& options) { return RunHeadless(options, std::cout, std::cerr); }

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err) {
  try {
    // A bad script is reported before anything starts.
    std::optional<ScriptedInput> script;
    if (!options.inputFile.empty()) script = ScriptedInput::Load(options.inputFile);

    // A script without a stop condition plays itself out: the run ends once the script is spent and
    // no session is open, so the session it played to the end is reported.
    const bool untilScriptEnds = script && !options.seconds && !options.levels;
    double seconds = DefaultSeconds;
    if (options.seconds) {
      seconds = *options.seconds;
    } else if (options.levels) {
      seconds = MaxSecondsPerLevel * *options.levels;
    } else if (untilScriptEnds) {
      seconds = script->endTime() + MaxSecondsPerLevel;
    }

    std::optional<InputRecorder> recorder;
    if (!options.recordInputFile.empty()) recorder.emplace();
    InputRecorder* const recording = recorder ? &*recorder : nullptr;
    std::optional<Autopilot> autopilot;
    std::optional<PersonPlayer> person;
    if (options.autoplay && options.autoplayPerson) {
      person.emplace(options.seed, recording);
    } else if (options.autoplay) {
      autopilot.emplace(recording);
      autopilot->ignoreChasers = options.ignoreChasers;
      autopilot->pressRewarded = options.rewarded;
    }
    // The display's cadence: fixed, or jittered by a generator of its own so the game's draws stay
    // the same for a seed.
    const double frameDelta = 1.0 / options.fps;
    Random jitter(options.seed ^ 0x6a09e667f3bcc908ull);
    auto nextDelta = [&] {
      if (options.jitter <= 0.0) return frameDelta;
      return frameDelta * (1.0 + options.jitter * (2.0 * static_cast<double>(jitter.Value()) - 1.0));
    };

    Engine engine(Engine::Settings{options.seed});
    // Listening from the very first event, before the scene records anything.
    SessionResults results(engine.Service<EventLog>());
    results.OnFinished([&out](const SessionResult& r) { out << r.ToJson() << '\n' << std::flush; });
    SetUpEngine(engine, options);

    // Game time stops while the game is paused (time scale 0); real time bounds the run all the same.
    const double realLimit = seconds * 10.0 + 60.0;
    auto done = [&] {
      if (options.levels && results.count() >= *options.levels) return true;
      return untilScriptEnds && script->finished() && !results.sessionOpen();
    };
    while (!done() && engine.time().Now() + 1e-9 < seconds && engine.time().RealNow() < realLimit) {
      const double delta = nextDelta();
      if (script) script->BeforeFrame(engine, delta, recording);
      // With a script as well, the player takes over where the script ends.
      if (!script || script->finished()) {
        if (autopilot) autopilot->BeforeFrame(engine, delta);
        if (person) person->BeforeFrame(engine, delta);
      }
      engine.Frame(delta);
    }
    if (recorder) recorder->Write(options.recordInputFile);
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

// The set-up, the frame and the clean-up that the three front-ends share.
#include "app/GameRuntime.h"

#include <algorithm>
#include <utility>

#include "app/Autopilot.h"
#include "app/InputRecorder.h"
#include "app/ScriptedInput.h"
#include "app/SessionResults.h"
#include "game/GameComponents.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"
#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"

namespace ff::app {

namespace {
constexpr const char* MainScene = "Scenes/Main";
}  // namespace

const char* Version() { return FF_VERSION; }

// Defined here, where ScriptedInput and InputRecorder are complete types; the header only declares
// them, and unique_ptr cannot destroy an incomplete type.
GameRuntime::Players::Players() = default;
GameRuntime::Players::Players(Players&&) noexcept = default;
GameRuntime::Players& GameRuntime::Players::operator=(Players&&) noexcept = default;
GameRuntime::Players::~Players() = default;

std::function<void(Engine&, double)> GameRuntime::AutopilotFor(const Options& options, InputRecorder* recorder) {
  // Shared because std::function must be copyable; copies of the returned function drive the same
  // autopilot.
  auto autopilot = std::make_shared<Autopilot>(recorder);
  autopilot->ignoreChasers = options.ignoreChasers;
  autopilot->pressRewarded = options.rewarded;
  return [autopilot](Engine& engine, double delta) { autopilot->BeforeFrame(engine, delta); };
}

GameRuntime::GameRuntime(const Options& options, Players players)
    : options_(options), players_(std::move(players)) {
  engine_ = std::make_unique<Engine>(Engine::Settings{options_.seed});
  // Holds on to the engine's event log, so results_ is declared after engine_ and is destroyed
  // before it.
  results_ = std::make_unique<SessionResults>(engine_->Service<EventLog>());
}

GameRuntime::~GameRuntime() = default;

void GameRuntime::Init(const Platform& platform) {
  Engine& engine = *engine_;
  engine.Service<Resources>().SetRoots(platform.resourceRoots);
  InstallGameServices(engine);
  EventLog& log = engine.Service<EventLog>();
  if (!options_.eventsFile.empty()) log.SetSinkFile(options_.eventsFile);
  // A run reads its events through listeners and the file; an in-memory window would only grow the
  // process over a long soak.
  log.SetCapacity(0);
  KeyValueStore& record = platform.installRecord(engine);
  // Written once the store exists but before installServices and the scene, so both find the
  // requested level in place.
  if (options_.startLevel) record.SetInt(PlayerPreferences::LEVEL, *options_.startLevel);
  if (platform.installServices) platform.installServices(engine);

  std::shared_ptr<const SceneAsset> scene = engine.Service<Resources>().Load<SceneAsset>(MainScene);
  if (!scene) throw FileNotFoundError(std::string(MainScene) + ": the main scene was not found in the resources");
  scene->Instantiate(engine.scene());
}

// Input goes in ahead of the engine's frame so that this frame acts on it. finished() is asked
// after the script has fed, so the computer player can step in during the very frame that ends the
// script.
void GameRuntime::Frame(double delta) {
  Players& p = players_;
  if (p.script) p.script->BeforeFrame(*engine_, delta, p.recorder.get());
  if (!p.script || p.script->finished()) {
    if (p.computerPlayer) p.computerPlayer(*engine_, delta);
  }
  engine_->Frame(delta);
}

// A measured 2.0 s stall advances the game by 0.25 s; an ordinary 0.016 s passes unchanged.
void GameRuntime::RealFrame(double measured) { Frame(std::min(measured, MaxRealDelta)); }

// The destructor does not save, so a front-end has to call this before letting the runtime go, or
// the recording is lost.
void GameRuntime::Cleanup() {
  if (players_.recorder && players_.saveRecording) players_.saveRecording(*players_.recorder);
}

}  // namespace ff::app

// The set-up, the frame and the clean-up that the three front-ends share.
#include "app/GameRuntime.h"

#include <algorithm>

#include "app/Autopilot.h"
#include "app/InputRecorder.h"
#include "app/PersonPlayer.h"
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

GameRuntime::GameRuntime(const Options& options) : options_(options) {
  if (!options_.inputFile.empty()) script_ = std::make_unique<ScriptedInput>(ScriptedInput::Load(options_.inputFile));
  if (!options_.recordInputFile.empty()) recorder_ = std::make_unique<InputRecorder>();
  if (options_.autoplay && options_.autoplayPerson) {
    person_ = std::make_unique<PersonPlayer>(options_.seed, recorder_.get());
  } else if (options_.autoplay) {
    autopilot_ = std::make_unique<Autopilot>(recorder_.get());
    autopilot_->ignoreChasers = options_.ignoreChasers;
    autopilot_->pressRewarded = options_.rewarded;
  }
  engine_ = std::make_unique<Engine>(Engine::Settings{options_.seed});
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
  if (options_.startLevel) record.SetInt(PlayerPreferences::LEVEL, *options_.startLevel);
  if (platform.installServices) platform.installServices(engine);

  std::shared_ptr<const SceneAsset> scene = engine.Service<Resources>().Load<SceneAsset>(MainScene);
  if (!scene) throw FileNotFoundError(std::string(MainScene) + ": the main scene was not found in the resources");
  scene->Instantiate(engine.scene());
}

void GameRuntime::Frame(double delta) {
  if (script_) script_->BeforeFrame(*engine_, delta, recorder_.get());
  if (!script_ || script_->finished()) {
    if (autopilot_) autopilot_->BeforeFrame(*engine_, delta);
    if (person_) person_->BeforeFrame(*engine_, delta);
  }
  engine_->Frame(delta);
}

void GameRuntime::RealFrame(double measured) { Frame(std::min(measured, MaxRealDelta)); }

void GameRuntime::Cleanup() {
  if (recorder_) recorder_->Write(options_.recordInputFile);
}

}  // namespace ff::app

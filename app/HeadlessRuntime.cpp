// The headless front-end: services for a run without window or sound device, the main scene, and a
// fixed 1/60 s clock stepped as fast as the machine allows.
#include "app/HeadlessRuntime.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <limits>

#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/core/Engine.h"
#include "platform/store/StoreFactory.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace ff::app {

namespace {
constexpr double FrameDelta = 1.0 / 60.0;
constexpr const char* MainScene = "Scenes/Main";
// A run that should stop after N sessions but never finishes one must not spin forever.
constexpr double MaxSecondsPerLevel = 600.0;
// Without a stop condition a headless run plays this long.
constexpr double DefaultSeconds = 10.0;
}  // namespace

const char* Version() { return FF_VERSION; }

void SetUpEngine(Engine& engine, const Options& options) {
  Resources& resources = engine.Service<Resources>();
  if (!options.resourcesDir.empty()) {
    resources.SetRoots({FF_DEFAULT_GENERATED_RESOURCES, options.resourcesDir});
  } else {
    resources.SetRoots({FF_DEFAULT_GENERATED_RESOURCES, FF_DEFAULT_RESOURCES});
  }

  const std::string dataDir = StoreFactory::DataDirectory(options.dataDir);
  StoreFactory::Install(engine, SqliteStore::Open(dataDir, std::cerr));
  AnalyticsService::Install(engine, std::make_unique<JsonLinesAnalytics>(dataDir, std::cerr));

  std::shared_ptr<const SceneAsset> scene = resources.Load<SceneAsset>(MainScene);
  if (!scene) throw FileNotFoundError(std::string(MainScene) + ": the main scene was not found in the resources");
  scene->Instantiate(engine.scene());
}

int RunHeadless(const Options& options) {
  if (!options.headless) {
    std::fprintf(stderr, "featherfall: this build has no desktop window yet; playing headless\n");
  }
  double seconds = DefaultSeconds;
  if (options.seconds) {
    seconds = *options.seconds;
  } else if (options.levels) {
    seconds = MaxSecondsPerLevel * *options.levels;
  }

  try {
    Engine engine(Engine::Settings{options.seed});
    SetUpEngine(engine, options);
    // Game time stops while the game is paused (time scale 0); real time bounds the run all the same.
    const double realLimit = seconds * 10.0 + 60.0;
    while (engine.time().Now() + 1e-9 < seconds && engine.time().RealNow() < realLimit) engine.Frame(FrameDelta);
    if (options.levels && !options.seconds) {
      std::fprintf(stderr, "featherfall: no session finished within %.0f s of game time\n", seconds);
      return 1;
    }
  } catch (const std::exception& e) {
    std::fprintf(stderr, "featherfall: %s\n", e.what());
    return 1;
  }
  return 0;
}

}  // namespace ff::app

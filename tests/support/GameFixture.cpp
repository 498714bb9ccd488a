// The whole-game fixture: the same services a headless run installs, with memory in place of files.
#include "GameFixture.h"

#include <memory>

#include "game/GameComponents.h"
#include "game/services/EventLog.h"
#include "game/ui/GUIManager.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"
#include "platform/core/Prefab.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"

namespace ff::test {

// Builds a headless game around the fixture's engine and gives tests the means to drive and read
// it. The constructor sets the resource roots and installs the services; a test then loads the
// main scene or spawns a prefab, both into the scene that the engine owns. Pointer calls only hand
// input to the engine, so a frame has to run before the game reacts. Results are read back through
// the event log, the analytics and the store.
GameFixture::GameFixture() {
  engine.Service<Resources>().SetRoots({FF_TEST_GENERATED_RESOURCES, FF_TEST_RESOURCES, FF_TEST_DATA});
  InstallGameServices(engine);
  StoreFactory::Install(engine, std::make_unique<MemoryStore>());
  auto analytics = std::make_unique<MemoryAnalytics>();
  // Keep the raw pointer before the move below, which leaves the local one null; analytics() reads
  // through it and does not own the object.
  analytics_ = analytics.get();
  AnalyticsService::Install(engine, std::move(analytics));
}

GameFixture::~GameFixture() = default;

void GameFixture::UseTestCourse() {
  // The list repeats the constructor's roots, with the course folder placed ahead of the ordinary
  // resources so that its layouts are found first.
  engine.Service<Resources>().SetRoots({FF_TEST_GENERATED_RESOURCES, std::string(FF_TEST_DATA) + "/" + TestCourseRoot,
                                        FF_TEST_RESOURCES, FF_TEST_DATA});
}

void GameFixture::LoadMainScene() {
  std::shared_ptr<const SceneAsset> main = engine.Service<Resources>().Load<SceneAsset>("Scenes/Main");
  if (!main) throw FileNotFoundError("Scenes/Main: the main scene was not found in the resources");
  main->Instantiate(scene);
}

SceneObject& GameFixture::Spawn(std::string_view prefabPath) {
  std::shared_ptr<const Prefab> prefab = engine.Service<Resources>().Load<Prefab>(prefabPath);
  if (!prefab) throw FileNotFoundError(std::string(prefabPath) + ": no such template in the resources");
  return scene.Instantiate(*prefab);
}

void GameFixture::Frame(double dt) { engine.Frame(dt); }

void GameFixture::Frames(int n, double dt) {
  for (int i = 0; i < n; ++i) engine.Frame(dt);
}

void GameFixture::Seconds(double s) { engine.RunFor(s); }

void GameFixture::PointerDown(Vec2 pixel) { engine.input().PointerDown(pixel); }
void GameFixture::PointerMove(Vec2 pixel) { engine.input().PointerMove(pixel); }
void GameFixture::PointerUp(Vec2 pixel) { engine.input().PointerUp(pixel); }

void GameFixture::Tap(Vec2 pixel) {
  PointerDown(pixel);
  // Without this frame the press and the release would reach the game together.
  Frame();
  PointerUp(pixel);
  Frame();
}

void GameFixture::Drag(Vec2 from, Vec2 to, double seconds) {
  PointerDown(from);
  Frame();
  // Rounds to whole frames at 60 per second: 0.5 s gives 30 moves, and zero or less gives a single
  // jump to the end.
  const int frames = seconds <= 0.0 ? 1 : static_cast<int>(seconds * 60.0 + 0.5);
  for (int i = 1; i <= frames; ++i) {
    // Counting from 1 makes the last k exactly 1, so the final move lands on the release point.
    const float k = static_cast<float>(i) / static_cast<float>(frames);
    PointerMove(from + (to - from) * k);
    Frame();
  }
  PointerUp(to);
  Frame();
}

Vec2 GameFixture::ScreenCenter() {
  const Screen& s = engine.screen();
  return Vec2(static_cast<float>(s.width()) * 0.5f, static_cast<float>(s.height()) * 0.5f);
}

EventLog& GameFixture::events() { return engine.Service<EventLog>(); }
MemoryAnalytics& GameFixture::analytics() { return *analytics_; }
KeyValueStore& GameFixture::store() { return StoreFactory::Of(engine); }
SceneObject* GameFixture::Find(std::string_view name) const { return scene.Find(name); }
SceneObject* GameFixture::FindWithTag(std::string_view tag) const { return scene.FindWithTag(tag); }

std::vector<std::string> GameFixture::EventNames() const {
  std::vector<std::string> out;
  // A const lookup that may find no log; the result is then an empty list.
  if (const EventLog* log = engine.FindService<EventLog>()) {
    for (const EventLog::Event& e : log->events()) out.push_back(e.name);
  }
  return out;
}

std::vector<std::string> GameFixture::EventLines() const {
  std::vector<std::string> out;
  if (const EventLog* log = engine.FindService<EventLog>()) {
    for (const EventLog::Event& e : log->events()) out.push_back(e.ToJson());
  }
  return out;
}

bool GameFixture::WaitForMenu(double maxSeconds) {
  return RunUntil(
      [this] {
        // Looked up afresh on each check, so waiting may begin before the manager exists; a
        // missing object or component counts as not ready yet.
        SceneObject* o = FindWithTag("GUIManager");
        GUIManager* gui = o != nullptr ? o->GetComponent<GUIManager>() : nullptr;
        return gui != nullptr && gui->guiActiveState == UIState::MainMenu;
      },
      maxSeconds);
}

}  // namespace ff::test

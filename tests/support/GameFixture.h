// The whole game headless, for tests: real resources (plus the test data folder, whose small course
// can stand in for a level layout), a memory player record, memory analytics, the main scene loaded,
// frames and seconds stepped at 60 per second, the pointer driven in screen pixels, the event log read.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/math/Vector.h"

namespace ff {
class EventLog;
class KeyValueStore;
class MemoryAnalytics;
class SceneObject;
}  // namespace ff

namespace ff::test {

class GameFixture : public ::testing::Test {
 protected:
  // The folder of tests/data whose Prefabs/Levels/Level1 is the small test course.
  static constexpr const char* TestCourseRoot = "harness/course";

  GameFixture();
  ~GameFixture() override;

  // Call before LoadMainScene: levels are built from the test course's layouts where it has them.
  void UseTestCourse();
  // The scene the game starts with (managers, cameras); the session builds the stored level on start.
  void LoadMainScene();
  // A template or layout by path, placed at the origin (a course of one's own for a focused test).
  SceneObject& Spawn(std::string_view prefabPath);

  // --- time
  void Frame(double dt = 1.0 / 60.0);
  void Frames(int n, double dt = 1.0 / 60.0);
  void Seconds(double s);
  // Frames until `done` holds or `maxSeconds` of game time pass; true if it held.
  template <class F>
  bool RunUntil(F done, double maxSeconds) {
    const double end = engine.time().Now() + maxSeconds;
    while (!done()) {
      if (engine.time().Now() >= end) return false;
      Frame();
    }
    return true;
  }

  // Frames until the interface shows the main menu (the level map appears over a few frames, and
  // the start touch counts only once it has); true if it did within `maxSeconds`.
  bool WaitForMenu(double maxSeconds = 5.0);

  // --- the pointer, in screen pixels (origin bottom-left); each call is seen by the next frame.
  void PointerDown(Vec2 pixel);
  void PointerMove(Vec2 pixel);
  void PointerUp(Vec2 pixel);
  // Press, one frame, release, one frame.
  void Tap(Vec2 pixel);
  // Press at `from`, move to `to` over `seconds` (one move per frame), release at `to`.
  void Drag(Vec2 from, Vec2 to, double seconds);
  Vec2 ScreenCenter();

  // --- what the game did
  EventLog& events();
  MemoryAnalytics& analytics();
  KeyValueStore& store();
  SceneObject* Find(std::string_view name) const;
  SceneObject* FindWithTag(std::string_view tag) const;
  // The names of the recorded events in order (a compact view for comparisons and failure output).
  std::vector<std::string> EventNames() const;
  // Every recorded event as its JSON line, for comparing two runs.
  std::vector<std::string> EventLines() const;

  Engine engine{Engine::Settings{1}};
  Scene& scene = engine.scene();

 private:
  MemoryAnalytics* analytics_ = nullptr;
};

}  // namespace ff::test

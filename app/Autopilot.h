// The autopilot: plays the game only through the pointer, reading the course closely. It presses once
// to start when the menu is up, drags sideways to steer (looking at the course ahead: roads, wings,
// gates, boosters, traps, gaps, chasing enemies, and behind the line the bonus walls), and presses the
// result screen's button once it has grown in. It never calls the game's operations; it only reads the
// scene and moves the finger. (PersonPlayer plays as a person does, from what the screen shows.)
#pragma once

#include <optional>
#include <vector>

#include "app/ResultButtonWatch.h"
#include "app/ScriptedInput.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Bounds.h"

namespace ff {
class Engine;
class SceneObject;
class SceneManager;
class CharMovement;
class Collider;
class Enemy;
}  // namespace ff

namespace ff::app {

class InputRecorder;

class Autopilot {
 public:
  // Where the finger rests while steering, as a share of the screen's width and height.
  static constexpr float GripX = 0.5f;
  static constexpr float GripY = 0.3f;
  // How far a finger moves in one frame, in pixels, and how near the screen's edge it goes before it
  // lifts and grips again in the middle.
  static constexpr float MaxPixelsPerFrame = 60.0f;
  static constexpr float EdgeMargin = 60.0f;
  // A person looks at a new screen for a moment before pressing.
  static constexpr int MenuWaitFrames = 30;
  static constexpr int ResultWaitFrames = 40;

  explicit Autopilot(InputRecorder* recorder = nullptr) : recorder_(recorder) {}

  // A runner that pays chasers no heed: it neither steers around them nor aims for a bumper. The
  // chasers' tables measure it beside the one that does.
  bool ignoreChasers = false;

  // Call right before engine.Frame(realDelta): looks at the scene as the last frame left it and
  // moves the finger for the coming frame.
  void BeforeFrame(Engine& engine, double realDelta);

  // The heading the autopilot wants now, for tests and logs (degrees, 0 along +z, 90 along +x).
  float wantedHeading() const { return wantedHeading_; }
  int presses() const { return presses_; }

 private:
  void Down(Engine& engine, Vec2 at);
  void Move(Engine& engine, Vec2 to);
  void Up(Engine& engine);
  void Record(ScriptedInput::Type type, Vec2 at);

  void InMenu(Engine& engine);
  void OnResultScreen(Engine& engine);
  void Steer(Engine& engine, SceneManager& session, SceneObject& player, CharMovement& movement);

  float CourseHeading(SceneManager& session, SceneObject& player, float heading);
  std::optional<float> BonusHeading(SceneManager& session, SceneObject& player, int wings);
  void CacheRoads(SceneManager& session);
  // Fills colliders_ and enemies_ with the active ones under `world`.
  void CollectCourse(const SceneObject& world);
  // The top of the highest nearby road (nearRoads_) under (x, z) no higher than `ceiling`; none over
  // open air.
  std::optional<float> RoadTop(float x, float z, float ceiling) const;

  InputRecorder* recorder_ = nullptr;
  double frameTime_ = 0.0;  // the time recorded actions of the coming frame get

  bool held_ = false;
  Vec2 pointer_{0.0f};
  int menuFrames_ = 0;
  int resultFrames_ = 0;
  int presses_ = 0;
  ResultButtonWatch resultButton_;
  bool resultPressed_ = false;  // the shown result screen's button has had its one press
  float wantedHeading_ = 0.0f;
  // The runner's wanted heading as the drags fed so far make it, and the runner it belongs to.
  Ref<SceneObject> headingOf_;
  float heading_ = 0.0f;

  Ref<SceneObject> roadsOf_;  // the level world the cached roads belong to
  std::vector<Bounds> roads_;
  // Kept from frame to frame: the roads near the current look ahead, the course's colliders and
  // enemies, and the walk that finds them.
  std::vector<Bounds> nearRoads_;
  std::vector<Collider*> colliders_;
  std::vector<Enemy*> enemies_;
  std::vector<const SceneObject*> walk_;
};

}  // namespace ff::app

// The autopilot: plays the game only through the pointer, reading the course closely. It presses once
// to start when the menu is up, drags sideways to steer (looking at the course ahead: roads, wings,
// gates, boosters, traps, gaps, chasing enemies, and behind the line the bonus walls), and presses the
// result screen's button once it has grown in. It never calls the game's operations; it only reads the
// scene and moves the finger. (PersonPlayer plays as a person does, from what the screen shows.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <typeinfo>
#include <optional>
#include <vector>

#include "app/Finger.h"
#include "app/ResultButtonWatch.h"
#include "app/ScriptedInput.h"
#include "game/opponents/CoursePlanner.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Bounds.h"

namespace ff {
class Engine;
class SceneObject;
class SceneManager;
class CharMovement;
class Collider;
class Component;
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

  explicit Autopilot(InputRecorder* recorder = nullptr) : finger_(recorder) {}

  // A runner that pays chasers no heed: it neither steers around them nor aims for a bumper. The
  // chasers' tables measure it beside the one that does.
  bool ignoreChasers = false;
  // Takes the success screen's rewarded button instead of the normal one, and presses it again every
  // RewardedRetryFrames while the screen stays up, as an impatient player would during an ad.
  bool pressRewarded = false;
  static constexpr int RewardedRetryFrames = 20;

  // Call right before engine.Frame(realDelta): looks at the scene as the last frame left it and
  // moves the finger for the coming frame.
  void BeforeFrame(Engine& engine, double realDelta);

  // The heading the autopilot wants now, for tests and logs (degrees, 0 along +z, 90 along +x).
  float wantedHeading() const { return wantedHeading_; }
  int presses() const { return finger_.presses(); }

 private:

  void InMenu(Engine& engine);
  void OnResultScreen(Engine& engine);
  void Steer(Engine& engine, SceneManager& session, SceneObject& player, CharMovement& movement);

  float CourseHeading(SceneManager& session, SceneObject& player, float heading);
  std::optional<float> BonusHeading(SceneManager& session, SceneObject& player, int wings);
  void CacheRoads(SceneManager& session);
  // What a collider of the course is to the look ahead, told by its tag (and a bumper by its name).
  enum class Kind : unsigned char { Wing, Coin, Trap, Gate, Booster, Bumper };
  static std::optional<Kind> KindOf(const SceneObject& o, const Collider& c);
  // Fills colliders_ and enemies_ with the active ones under `world`.
  void CollectCourse(const SceneObject& world);
  struct Thing {
    Vec3 position;
    Bounds bounds;
    float value = 0.0f;
  };
  // A thing as one sample sees it. A point (enemy, wing, coin): its x and the square of its distance
  // along z from the sample, the part of a 2D reach test the same on every aim line. A box (trap,
  // gate, bumper, booster): its extent across, margin included; a box is listed at a sample only
  // when it holds the sample's z with that margin, so across is all that is left to test.
  enum class Look : unsigned char { Trap, Enemy, Wing, Coin, Gate, Bumper, Booster };
  struct SeenAt {
    Look look;
    int index;     // in the frame's list of its kind
    float a, b;    // a point: x, dz * dz; a box: lo, hi
  };
  // One sample of the look ahead, at the same distance on every aim line: what can matter there.
  // The roads and things listed are those whose extent along the course reaches the sample, the
  // things kind by kind in the order above and each kind in the order of the frame's list (the
  // order the scores add up in), so each aim line tests only those, and only across.
  struct Row {
    float dz = 0.0f, weight = 0.0f;
    std::optional<float> topAhead;  // the road top straight ahead of the runner here
    CoursePlanner::Section roads;   // the near roads across the course at this sample
    std::vector<SeenAt> things;
  };

  Finger finger_;
  int menuFrames_ = 0;
  int resultFrames_ = 0;
  ResultButtonWatch resultButton_;
  bool resultPressed_ = false;  // the shown result screen's button has had its one press
  int pressedAt_ = 0;           // resultFrames_ at the last press
  float wantedHeading_ = 0.0f;
  // The runner's wanted heading as the drags fed so far make it, and the runner it belongs to.
  Ref<SceneObject> headingOf_;
  float heading_ = 0.0f;

  Ref<SceneObject> roadsOf_;  // the level world the planner's roads belong to
  // The roads of the level world and those near the current look ahead.
  CoursePlanner planner_;
  // Kept from frame to frame: the course's active colliders and enemies.
  struct Sighted {
    Collider* collider;
    Kind kind;
  };
  std::vector<Sighted> colliders_;
  std::vector<Enemy*> enemies_;
  // The look ahead's things and rows, kept with their room from frame to frame.
  std::vector<Thing> wingsAhead_, coins_, traps_, gates_, boosters_, bumpers_, enemiesAhead_;
  std::vector<Row> rows_;
  std::vector<char> takenWing_, takenCoin_, takenGate_, takenBoost_;
  // Every collider and enemy under the level world, active or not, in the order a depth-first walk
  // meets them: walked again only when the world's tree changes (an object or component made or
  // destroyed, an object moved in the tree), and then only where it changed, so a frame in which
  // nothing was made or moved filters this list by the active flags instead of walking the world.
  // Colliders of no kind the look ahead scores (the roads, walls, the finish line) are left out.
  struct Seen {
    const SceneObject* object = nullptr;
    const Component* component = nullptr;
    Collider* collider = nullptr;
    Enemy* enemy = nullptr;
    Kind kind = Kind::Wing;
  };
  std::vector<Seen> course_;
  // The walk's marks, one per object it went into, in the order it met them: the object, its tree's
  // version then, and where its subtree's entries lie in course_ and its descendants' marks in the
  // list. A subtree whose version is unchanged since the last walk holds the same objects and
  // components (versions come from one count of the scene's, and any object made, destroyed, moved
  // or given or stripped of a component renews the version of it and all above it), so its entries
  // and marks are taken from the last walk instead of walking it again.
  struct Mark {
    const SceneObject* object;
    std::uint64_t version;
    std::uint32_t courseBegin, courseEnd, marksEnd;
  };
  std::vector<Mark> marks_;
  // The marks by object: an open table of indexes into marks_ (-1: empty), a power of two long.
  std::vector<std::int32_t> markAt_;
  // What a walk makes, from course_ and marks_ as the last walk left them; it replaces them after.
  std::vector<Seen> nextCourse_;
  std::vector<Mark> nextMarks_;
  void Walk(const SceneObject& o);
  std::int32_t MarkOf(const SceneObject* o) const;
  // What each kind of component is to the walk above: a collider, an enemy or neither, told by its
  // dynamic type once and looked up by that type's identity after (the walk meets every component of
  // the subtrees that changed). A small open table; past its room, types are cast anew.
  struct CastOf {
    const std::type_info* type = nullptr;
    bool collider = false, enemy = false;
    std::ptrdiff_t colliderAt = 0, enemyAt = 0;  // the cast's offset from the component
  };
  static constexpr std::size_t CastRoom = 128;
  CastOf casts_[CastRoom];
  CastOf spare_;
  const CastOf& CastsOf(Component* c);
  const SceneObject* courseOf_ = nullptr;
  std::uint64_t courseVersion_ = 0;
};

}  // namespace ff::app

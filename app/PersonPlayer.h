// A player that plays as a person does, for tests and tuning beside the autopilot. It knows only what
// the screen shows: where the roads, wings, gates, boosters, traps, chasing enemies and bonus walls
// stand (taken from the scene through the main camera's projection, and only while they are on the
// screen), the character's place and facing and the wings on its sticks, the level map and the
// result screen's button. It never reads a runner's or the interface's own fields. It moves a finger
// through the same input calls as the front-ends, once per displayed frame: it reacts after a delay,
// drags by a length it judges imperfectly at a finger's speed, and lifts the finger between drags.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "app/Finger.h"
#include "app/ResultButtonWatch.h"
#include "app/ScriptedInput.h"
#include "platform/core/Random.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"
#include "platform/physics/Bounds.h"

namespace ff {
class Camera;
class Engine;
class SceneObject;
}  // namespace ff

namespace ff::app {

class InputRecorder;

class PersonPlayer {
 public:
  struct Skill {
    double reactionSeconds = 0.2;  // the mean delay from seeing to the finger moving
    double reactionSpread = 0.04;  // its standard deviation
    double lookSeconds = 0.6;      // a new screen is looked at about this long before it is pressed
    float aimSpread = 0.15f;       // a drag's length is off by this share (standard deviation)...
    float aimPixels = 4.0f;        // ...and by this many pixels
    float fingerPixelsPerSecond = 1500.0f;
    float smallestTurn = 2.0f;     // degrees: smaller corrections are not worth a drag
  };

  explicit PersonPlayer(std::uint64_t seed, InputRecorder* recorder = nullptr) : PersonPlayer(seed, Skill{}, recorder) {}
  PersonPlayer(std::uint64_t seed, Skill skill, InputRecorder* recorder = nullptr);

  // Call right before engine.Frame(realDelta): looks at the screen the last frame left and moves the
  // finger for the coming frame.
  void BeforeFrame(Engine& engine, double realDelta);

  int presses() const { return finger_.presses(); }
  int drags() const { return drags_; }

 private:
  enum class Screen { Other, LevelMap, Play, Result };
  struct Seen {
    Vec3 position;
    Bounds bounds;
    float value = 0.0f;
  };

  Screen Look(Engine& engine, std::optional<Rect>& button);
  bool LevelMapShown(Engine& engine) const;
  // The heading the person wants from what is on the screen now (degrees, 0 along +z).
  float WantedHeading(Engine& engine, const Camera& camera, SceneObject& player, float heading);
  void See(Engine& engine, const Camera& camera, SceneObject& player);

  double Reaction();
  float Normal();

  Skill skill_;
  Random random_;
  Finger finger_;
  ResultButtonWatch resultButton_;
  double now_ = 0.0;        // real time of the coming frame

  Screen screen_ = Screen::Other;
  double actAt_ = 0.0;      // the finger does its next thing no earlier than this
  bool pressedThisScreen_ = false;
  double liftAt_ = -1.0;    // a tap lifts at this time
  float dragLeft_ = 0.0f;   // pixels still to move in the current drag
  float pendingDrag_ = 0.0f;
  bool dragPending_ = false;
  float lastHeading_ = 0.0f;
  double lastHeadingAt_ = -1.0;
  int drags_ = 0;

  // What the last look at the course saw, kept from look to look.
  Ref<SceneObject> roadsOf_;
  std::vector<Bounds> roads_;
  std::vector<Bounds> visibleRoads_;
  std::vector<Seen> wings_, gates_, boosters_, traps_, enemies_, walls_;
  std::vector<SceneObject*> found_;
};

}  // namespace ff::app

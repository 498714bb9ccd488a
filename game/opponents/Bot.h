// The driver of one computer-controlled racer: every physics step it picks where to head (a gate in
// sight, else the first wing it senses ahead, else a platform or tower below and ahead, else the
// finish line), keeps that line on the course as a player would, and hands the heading to the
// racer's own CharMovement.
// Speed, gliding and pickups stay the movement's business.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "game/opponents/CoursePlanner.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/physics/Bounds.h"

namespace ff {

class CharMovement;
class Collider;
class SceneObject;
class Weapon;

class Bot : public Cloneable<Bot> {
 public:
  Bot() = default;
  // A copy is a fresh driver: what it sensed and chose belongs to the racer it was on.
  Bot(const Bot& o) : Cloneable(o) {}

  // Headings closer than this to the last one handed over are not passed on, so the movement is not
  // re-aimed every step by tiny changes.
  static constexpr float MinHeadingChange = 2.0f;
  // A platform or tower counts as a goal only when it lies at least this far below the bot.
  static constexpr float MinDropToGoal = 20.0f;
  static constexpr float NoHeading = -1000.0f;
  static constexpr float FarAway = 100000.0f;
  // A sensed wing this far or more off the bot's facing is one it has run past or would have to turn
  // back for; chasing it costs more time than the wing gives, so it is left for others.
  static constexpr float MinWingTurn = 50.0f;
  static constexpr float MaxWingTurn = 75.0f;
  // How far ahead the bot checks that its line stays over a road, from its weakest to its best.
  static constexpr float MinLookAhead = 10.0f;
  static constexpr float MaxLookAhead = 26.0f;
  // How far ahead the best bot steers for a gate; weaker ones see gates later or only run through
  // them by chance. A gate more than this far off the bot's facing is not worth the turn.
  static constexpr float MaxGateReach = 30.0f;
  static constexpr float MaxGateTurn = 35.0f;
  // The widest correction of the line, and the widest line off the course's direction (towards the
  // finish line) that is still tried: further round, a line stays on the road only by running back.
  static constexpr float MaxLineCorrection = 70.0f;

  // Read access for the session, the tests and the event log. Wings destroyed since the last step
  // are already left out.
  const std::vector<Ref<SceneObject>>& TargetWings() const;
  const std::vector<Ref<SceneObject>>& MarkedRoads() const { return markedRoads; }
  SceneObject* NextPlatform() const;
  float LastRotation() const { return rotation; }
  // 0 (weakest) to 1 (best), drawn once from the seeded random on first activation: how far ahead the
  // bot looks and how keenly it turns for wings, so a field holds strong and weak racers.
  float Skill() const { return skill; }

 protected:
  // The course is read once here, while the level is built, only to size every list the bot keeps:
  // the first activation then reads it again into room that is already there.
  void OnCreate() override;
  void OnStart() override;
  void PhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  friend class BotTestAccess;

  // Like a player, a racer runs through a gate ahead when one is in sight: it multiplies the wings
  // the next glide is paid with.
  bool CheckForGates();
  bool CheckForWings();
  void CheckForPlatforms();
  void ChooseGoal();
  // The eligible object of `candidates` nearest to the bot; `best` is lowered to its distance.
  SceneObject* NearestEligible(const std::vector<Ref<SceneObject>>& candidates, float& best) const;
  float GetDirection(const SceneObject& target) const;
  // Hands over `aim`, or the nearest heading to it whose line stays on the course.
  void Steer(float aim);
  float KeepOnCourse(float aim) const;
  // 0 when the line stays over roads (crossing gaps it can land beyond), more the sooner it leaves.
  float LineCost(float heading, float lookAhead) const;
  // `facing` and `limit` are the bot's for this step; `heading` is set to the wing's direction.
  bool WingAhead(const SceneObject& wing, const Weapon* item, float facing, float limit, float& heading) const;
  void SetRotation(float value);
  bool IsMarked(const Ref<SceneObject>& road) const;
  // The item of the i-th sensed wing, as the wing object's own lookup would find it.
  Weapon* ItemOf(std::size_t i) const;
  // Wings destroyed while inside the volume never send a trigger exit; drop them before use.
  void DropDeadWings() const;
  // The roads, towers, gates, finish line and traps of the course as they are now.
  void ReadCourse();
  void Snapshot(std::string_view tag, std::vector<Ref<SceneObject>>& out);

  Ref<CharMovement> movement;
  std::vector<Ref<SceneObject>> platforms;
  std::vector<Ref<SceneObject>> towers;
  std::vector<Ref<SceneObject>> gates;
  Ref<SceneObject> finishLine;
  // Pruned of destroyed wings on every read, which is why even const reads may change it.
  mutable std::vector<Ref<SceneObject>> targetWings;
  // Each sensed wing's item, found once as it enters: every step asks each sensed wing for its state,
  // and a component search per wing and step was a cost of running through a field of them.
  mutable std::vector<Ref<Weapon>> targetItems;
  // The scene's count of destructions when the list last held no gone wing: a wing goes only when an
  // object is destroyed or handed back, which moves that count, so until it moves the list needs no
  // new look (a runner in a field of wings asks on every step and every sensed enter and exit).
  mutable std::uint64_t wingsCheckedAt = NotChecked;
  static constexpr std::uint64_t NotChecked = ~std::uint64_t{0};
  std::vector<Ref<SceneObject>> markedRoads;
  Ref<SceneObject> nextPlatform;
  float rotation = NoHeading;
  // The heading the goal asked for, before the line was kept on the course; the finish line's stays
  // until a new road is touched.
  float aimHeading = NoHeading;
  float skill = 0.5f;
  // The walking surfaces of every platform and tower, read once (roads do not move in a session),
  // and those near the bot this step.
  mutable CoursePlanner planner;
  // Traps end a racer's run as they end the player's: a line through one is no line.
  std::vector<Bounds> traps;
  // The traps a line of this step could run into, in course order: each line's samples test these.
  mutable std::vector<Bounds> nearTraps;
  // Scratch for the scene's tag searches while the course is read.
  std::vector<SceneObject*> found;
};

}  // namespace ff

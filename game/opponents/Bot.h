// The driver of one computer-controlled racer: every physics step it picks where to head (the first
// wing it senses, else a platform or tower below and ahead, else the finish line) and hands that
// heading to the racer's own CharMovement. Speed, gliding and pickups stay the movement's business.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ff {

class CharMovement;
class Collider;
class SceneObject;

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

  // Read access for the session, the tests and the event log. Wings destroyed since the last step
  // are already left out.
  const std::vector<Ref<SceneObject>>& TargetWings() const;
  const std::vector<Ref<SceneObject>>& MarkedRoads() const { return markedRoads; }
  SceneObject* NextPlatform() const;
  float LastRotation() const { return rotation; }

 protected:
  void OnStart() override;
  void PhysicsStep() override;
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

 private:
  friend class BotTestAccess;

  bool CheckForWings();
  void CheckForPlatforms();
  void ChooseGoal();
  // The eligible object of `candidates` nearest to the bot; `best` is lowered to its distance.
  SceneObject* NearestEligible(const std::vector<Ref<SceneObject>>& candidates, float& best) const;
  float GetDirection(const SceneObject& target) const;
  void SetRotation(float value);
  bool IsMarked(const SceneObject& o) const;
  // Wings destroyed while inside the volume never send a trigger exit; drop them before use.
  void DropDeadWings() const;

  Ref<CharMovement> movement;
  std::vector<Ref<SceneObject>> platforms;
  std::vector<Ref<SceneObject>> towers;
  Ref<SceneObject> finishLine;
  // Pruned of destroyed wings on every read, which is why even const reads may change it.
  mutable std::vector<Ref<SceneObject>> targetWings;
  std::vector<Ref<SceneObject>> markedRoads;
  Ref<SceneObject> nextPlatform;
  float rotation = NoHeading;
};

}  // namespace ff

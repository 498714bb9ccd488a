// A chasing enemy: waits on the course, notices the player, chases it over the navigation mesh and
// ends the level if the player stays within striking distance for a second. Level content can knock
// it away (OnHit), hide it below the course and raise it again.
#pragma once

#include <string_view>

#include "game/opponents/EnemyState.h"
#include "platform/anim/AnimatorSettings.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace ff {

class AnimationManager;
class CharAnimator;
class NavMeshAgent;
class Rigidbody;
class SceneManager;
class SceneObject;

class Enemy : public Cloneable<Enemy> {
 public:
  float pointOfView = 30.0f;
  float hitDistance = 2.0f;
  float moveSpeed = 5.0f;
  float bigEnemyMoveSpeed = 3.0f;
  float gravity = 2.5f;
  bool isBig = false;  // the only field the scene's author sets
  int enemyGetUpTryCounter = 0;
  float rotation = 0.0f;
  bool isOnPlatform = false;
  EnemyState state = EnemyState::Idle;
  Ref<SceneManager> sceneManager;
  Ref<AnimationManager> animManager;
  Ref<CharAnimator> animator;
  Ref<NavMeshAgent> agent;
  Ref<SceneObject> target;
  Ref<Rigidbody> rigidbody;

  // Below `depthLimit` an enemy has left the course for good. The courses descend, so it follows the
  // course as the player's death height does: this far below the level's finish line. A scene without
  // a finish line keeps the fixed DepthLimit.
  static constexpr float DepthLimit = -30.0f;
  static constexpr float DepthBelowFinishLine = 50.0f;
  float depthLimit = DepthLimit;
  // Where a hidden enemy waits, and how far a reveal raises it (a little more, so it drops onto its
  // platform instead of starting inside it).
  static constexpr float HideDepth = 10.0f;
  static constexpr float RevealRise = 10.5f;
  // An enemy further than this from every point of the navigation mesh is not on the level it was
  // built for.
  static constexpr float StaleMeshDistance = 3.0f;

  void OnHit(float energy);
  void Hide();
  void Reveal();

  // True while the navigation agent, not the body, moves the enemy.
  bool IsAgentDriving() const;

  // The machine an enemy gets when its template's animator comes without one: bools "Idle",
  // "Walking", "Win" and "Falling" choosing between idle, run, fall and win poses.
  static AnimatorSettings DefaultStateMachine();

 protected:
  // Builds the default machine and the animation map while the level is laid out; the set-up on
  // first activation (or a reveal zone's Hide) then only hands them over.
  void OnCreate() override;
  void OnStart() override;
  void Update() override;
  void PhysicsStep() override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnCollisionExit(const Collision& collision) override;
  bool CallMethod(std::string_view method) override;

 private:
  void SetUp();
  void MoveTowardsPlayer();
  void ApplyGravity();
  void TryDie();
  void Die();
  void AdjustEnemyIfAlive();
  void EndGetUp();
  void CheckStrike();
  void DisableAgent();
  void EnableAgent();
  float GetTargetDestinationAngle(const Vec3& targetPos) const;

  void FindDepthLimit();

  bool isSetUp_ = false;
  bool hasDepthLimit_ = false;
  // The default machine made ahead by OnCreate, still to be handed over (empty once it is).
  AnimatorSettings readyMachine_;
  bool hasReadyMachine_ = false;
};

}  // namespace ff

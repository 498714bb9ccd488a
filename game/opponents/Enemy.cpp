// The chasing enemy's states, chase, strike check, knock-back, getting up, hiding and revealing.
#include "game/opponents/Enemy.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/character/Animation.h"
#include "game/character/CharAnimator.h"
#include "game/flow/SceneManager.h"
#include "game/presentation/RunnerPose.h"
#include "game/services/AnimationManager.h"
#include "game/services/EventLog.h"
#include "platform/anim/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/nav/NavHit.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ForceMode.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/RigidbodyConstraints.h"

namespace ff {

AnimatorSettings Enemy::DefaultStateMachine() {
  using Type = AnimatorSettings::ParameterType;
  using Mode = AnimatorSettings::ConditionMode;
  AnimatorSettings s;
  s.parameters = {{"Idle", Type::Bool}, {"Walking", Type::Bool}, {"Win", Type::Bool}, {"Falling", Type::Bool}};
  s.states = {{"Idle", RunnerPose::Idle, 1.0f},
              {"Walking", RunnerPose::Run, 0.6f},
              {"Falling", RunnerPose::Fall, 1.0f},
              {"Win", RunnerPose::Win, 1.2f}};
  // Winning outranks falling, which outranks running: a tumbling enemy never shows its run cycle.
  s.transitions = {
      {"", "Win", {{"Win", Mode::If}}},
      {"", "Falling", {{"Win", Mode::IfNot}, {"Falling", Mode::If}}},
      {"", "Walking", {{"Win", Mode::IfNot}, {"Falling", Mode::IfNot}, {"Walking", Mode::If}}},
      {"", "Idle", {{"Win", Mode::IfNot}, {"Falling", Mode::IfNot}, {"Walking", Mode::IfNot}}},
  };
  s.defaultState = "Idle";
  return s;
}

void Enemy::OnCreate() {
  if (isSetUp_) return;
  CharAnimator* driver = gameObject().GetComponent<CharAnimator>();
  Animator* machine = gameObject().GetComponentInChildren<Animator>(true);
  if (machine == nullptr || driver == nullptr) return;
  if (machine->settings().parameters.empty()) {
    // Not installed yet: until the set-up the machine stays as the template made it.
    readyMachine_ = DefaultStateMachine();
    hasReadyMachine_ = true;
    machine->Reserve(readyMachine_.parameters.size(), readyMachine_.transitions.size());
  }
  // The driver's map is filled now; the set-up registers the same animations again in place.
  driver->SetUp(*machine);
}

void Enemy::OnStart() { SetUp(); }

// Hide may run before the first activation (a reveal zone hides its enemies as the level starts), so
// the set-up runs once, whichever comes first.
void Enemy::SetUp() {
  if (isSetUp_) return;
  isSetUp_ = true;
  Scene& s = scene();
  sceneManager = s.FindComponentWithTag<SceneManager>("SceneManager");
  animManager = s.FindComponentWithTag<AnimationManager>("AnimationManager");
  animator = gameObject().GetComponent<CharAnimator>();
  if (Animator* machine = gameObject().GetComponentInChildren<Animator>(true); machine != nullptr && animator) {
    if (machine->settings().parameters.empty()) {
      machine->SetController(hasReadyMachine_ ? std::move(readyMachine_) : DefaultStateMachine());
    }
    hasReadyMachine_ = false;
    animator->SetUp(*machine);
  }
  rigidbody = gameObject().GetComponent<Rigidbody>();
  target = s.FindWithTag("Player");
  FindDepthLimit();
  rotation = transform().localEulerAngles().y;
  agent = gameObject().GetComponent<NavMeshAgent>();
  // Level construction builds the mesh of every level it makes. An enemy placed in a scene built
  // some other way (a test scene, a hand-made course) finds no mesh near it, or an earlier level's,
  // and builds one from the platforms itself.
  NavMesh& mesh = engine().Service<NavMesh>();
  const NavHit nearest = mesh.FindNearest(transform().position());
  if (!nearest.hit || nearest.distance > StaleMeshDistance) mesh.Build(s.FindObjectsWithTag("Platform"));
  agent->SetEnabled(true);
  agent->SetSpeed(isBig ? bigEnemyMoveSpeed : moveSpeed);
  DisableAgent();
}

void Enemy::Update() {
  if (state != EnemyState::Idle || !target) return;
  if (glm::distance(target->transform().position(), transform().position()) < pointOfView) {
    state = EnemyState::Attack;
  }
}

void Enemy::PhysicsStep() {
  if (sceneManager && sceneManager->state == SceneState::DeadStage) {
    if (animator) animator->SetAnimation(Animation::Win, -1, true);
    return;
  }
  switch (state) {
    case EnemyState::Idle:
      if (animator) animator->SetAnimation(Animation::Move, -1, false);
      break;
    case EnemyState::Attack:
      MoveTowardsPlayer();
      if (animator) animator->SetAnimation(Animation::Move, -1, true);
      break;
    case EnemyState::Disabled:
    case EnemyState::GetHit:
      break;
  }
  ApplyGravity();
  TryDie();
}

bool Enemy::IsAgentDriving() const { return agent && agent->enabled() && agent->updatePosition(); }

void Enemy::ApplyGravity() {
  if (isOnPlatform || IsAgentDriving()) {
    if (animator) animator->SetAnimation(Animation::Fall, -1, false);
    return;
  }
  if (animator) animator->SetAnimation(Animation::Fall, -1, true);
  // A kinematic body moves by whatever velocity it holds, so pulling a hidden enemy down would sink it
  // out of the level while it waits to be revealed.
  if (rigidbody && !rigidbody->isKinematic()) rigidbody->AddForce(Vec3(0.0f, -gravity, 0.0f), ForceMode::VelocityChange);
}

void Enemy::FindDepthLimit() {
  if (hasDepthLimit_) return;
  if (SceneObject* finish = scene().FindWithTag("FinishLine")) {
    depthLimit = finish->transform().position().y - DepthBelowFinishLine;
    hasDepthLimit_ = true;
  }
}

void Enemy::TryDie() {
  FindDepthLimit();
  if (transform().position().y < depthLimit) Die();
}

void Enemy::Die() {
  if (gameObject().isDestroying()) return;
  engine().Service<EventLog>().Record("enemy_removed",
                                      {{"enemy", gameObject().name()}, {"height", transform().position().y}});
  scene().Destroy(gameObject());
}

float Enemy::GetTargetDestinationAngle(const Vec3& targetPos) const {
  return Rotation::Heading(transform().position(), targetPos);
}

void Enemy::MoveTowardsPlayer() {
  if (!target) return;
  const Vec3 playerPos = target->transform().position();
  const float d = glm::distance(playerPos, transform().position());
  rotation = GetTargetDestinationAngle(playerPos);
  // Within reach it stands its ground, square across the runner's road: turning after a runner that
  // is pressed against its body would roll the runner off round its side.
  if (d >= hitDistance) {
    const float t = Mathf::Clamp01(engine().time().FixedDelta() * 20.0f);
    transform().SetRotation(Rotation::Lerp(transform().rotation(), Rotation::AngleAxis(rotation, Vectors::Up), t));
  }

  if (d < hitDistance) {
    DisableAgent();
    // The enemy may sink or the session may end within the second; the check then has nobody to
    // strike and must leave the next session alone.
    Ref<Enemy> self(this);
    animManager->RunAfterSomeTime(1.0f, [self]() {
      if (Enemy* e = self.Get()) e->CheckStrike();
    });
    return;
  }
  if (!IsAgentDriving()) EnableAgent();
  agent->SetDestination(playerPos);
}

void Enemy::CheckStrike() {
  if (!target || !sceneManager) return;
  if (glm::distance(target->transform().position(), transform().position()) >= hitDistance) return;
  // Only the death that the session takes counts: later checks find the level over.
  if (sceneManager->state == SceneState::InGame) {
    engine().Service<EventLog>().Record("death", {{"runner", target->name()}, {"cause", "strike"}});
  }
  sceneManager->Die();
}

void Enemy::DisableAgent() {
  agent->SetUpdatePosition(false);
  agent->SetUpdateRotation(false);
  agent->SetUpdateUpAxis(false);
  agent->SetNextPosition(transform().position());
}

void Enemy::EnableAgent() {
  agent->SetUpdatePosition(true);
  agent->SetUpdateRotation(true);
  agent->SetUpdateUpAxis(true);
}

void Enemy::OnHit(float energy) {
  pointOfView = 1000.0f;
  DisableAgent();
  state = EnemyState::GetHit;
  rigidbody->SetConstraints(RigidbodyConstraints::None);

  const Vec3 enemyPos = transform().position();
  const Vec3 playerPos = target ? target->transform().position() : enemyPos;
  const Vec3 away = enemyPos - playerPos;
  const float len = glm::length(away);
  const Vec3 dir = len > 1e-6f ? away / len : Vec3(0.0f);
  const float e = std::max(0.4f, isBig ? energy * 0.7f : energy);
  const float k = std::max(5.0f, 30.0f - len);

  Random& random = engine().random();
  rigidbody->AddForce(dir * k * random.Range(7.0f, 9.0f) * e, ForceMode::VelocityChange);
  rigidbody->AddForce(Vec3(0.0f, 1.0f, 0.0f) * k * random.Range(2.0f, 5.0f) * e, ForceMode::VelocityChange);
  const float wx = k * random.Range(0.3f, 0.8f) * e;
  const float wy = k * random.Range(0.3f, 0.8f) * e;
  const float wz = k * random.Range(0.3f, 0.8f) * e;
  rigidbody->AddTorque(Vec3(wx, wy, wz), ForceMode::VelocityChange);
  Invoke("AdjustEnemyIfAlive", 2.0f);
}

bool Enemy::CallMethod(std::string_view method) {
  if (method == "AdjustEnemyIfAlive") {
    AdjustEnemyIfAlive();
    return true;
  }
  return false;
}

void Enemy::AdjustEnemyIfAlive() {
  if (isOnPlatform && transform().position().y > 0.0f) {
    const float duration = engine().random().Range(0.3f, 0.5f);
    rigidbody->SetAngularVelocity(Vec3(0.0f));
    animManager->AnimateRotation(gameObject(), Vec3(0.0f), duration);
    Ref<Enemy> self(this);
    animManager->AnimateVelocity(gameObject(), *rigidbody, Vec3(0.0f), duration, [self]() {
      if (Enemy* e = self.Get()) e->EndGetUp();
    });
    return;
  }
  if (enemyGetUpTryCounter <= 2) {
    ++enemyGetUpTryCounter;
    Invoke("AdjustEnemyIfAlive", 1.0f);
  }
}

void Enemy::EndGetUp() {
  if (!rigidbody) return;
  rigidbody->SetConstraints(RigidbodyConstraints::FreezeRotationX | RigidbodyConstraints::FreezeRotationZ);
  state = EnemyState::Idle;
  if (target) transform().LookAt(target->transform().position(), Vectors::Up);
  enemyGetUpTryCounter = 0;
}

void Enemy::Hide() {
  SetUp();
  state = EnemyState::Disabled;
  // The agent would put a chasing enemy straight back onto its platform; a hidden one waits still.
  DisableAgent();
  rigidbody->SetIsKinematic(true);
  rigidbody->SetVelocity(Vec3(0.0f));
  rigidbody->SetAngularVelocity(Vec3(0.0f));
  transform().SetLocalPosition(transform().localPosition() - Vec3(0.0f, HideDepth, 0.0f));
}

void Enemy::Reveal() {
  Ref<Enemy> self(this);
  animManager->AnimatePosition(gameObject(), transform().localPosition() + Vec3(0.0f, RevealRise, 0.0f), 1.0f,
                               [self]() {
                                 Enemy* e = self.Get();
                                 if (e == nullptr || !e->rigidbody) return;
                                 e->state = EnemyState::Idle;
                                 e->rigidbody->SetIsKinematic(false);
                               });
}

void Enemy::OnCollisionEnter(const Collision& collision) {
  if (collision.gameObject().CompareTag("Platform")) isOnPlatform = true;
}

void Enemy::OnCollisionExit(const Collision& collision) {
  if (collision.gameObject().CompareTag("Platform")) isOnPlatform = false;
}

}  // namespace ff

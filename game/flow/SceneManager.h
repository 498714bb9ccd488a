// The session object: builds a level, keeps the scene state, hears what happens in play (the start
// touch, coins, deaths, bots), runs the finish line's bonus and win stages and closes the session,
// crediting its coins.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/flow/SceneState.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"

namespace ff {

class AnimationManager;
class AudioManager;
class CharAnimator;
class CharCollecter;
class CharMovement;
class FollowCamera;
class GUIManager;
class LevelManager;
class Prefab;
class PrefabPool;
class Rigidbody;

class SceneManager : public Cloneable<SceneManager> {
 public:
  using PrefabPtr = std::shared_ptr<const Prefab>;

  static constexpr const char* PlayerPrefabPath = "Prefabs/Player/Player";
  static constexpr const char* BonusWallPrefabPath = "Prefabs/EndLevel/BonusWall";
  static constexpr const char* WingPrefabPath = "Prefabs/Player/Wing";
  static constexpr const char* LevelPrefabPath = "Prefabs/Levels/Level";

  Ref<LevelManager> levelManager;
  Ref<GUIManager> uiManager;
  Ref<AudioManager> audioManager;
  Ref<AnimationManager> animManager;
  Ref<FollowCamera> vcam;
  Ref<CharMovement> movement;
  Ref<CharAnimator> animator;
  Ref<CharCollecter> collecter;
  Ref<Rigidbody> playerRigidbody;
  Vec3 playerSpawnPoint{6.0f, 0.01f, -9.0f};
  int numBonusWalls = 9;
  float endLevelFirstWallDist = 60.0f;
  float endLevelWallDist = 25.0f;
  // Effect templates by key, in the order they were first set.
  std::vector<std::pair<std::string, PrefabPtr>> vfxs;
  PrefabPtr playerPrefab;
  PrefabPtr bonusWallPrefab;
  PrefabPtr wingPrefab;
  // The wings that gates add during play come from here and go back here (made with the templates,
  // filled while a level is built).
  std::shared_ptr<PrefabPool> wingPool;
  static constexpr std::size_t WingPoolSize = 160;
  // Instances of each effect kept for play (an effect lasts a second or a few).
  static constexpr std::size_t VfxPoolSize = 4;
  Ref<SceneObject> world;
  Ref<SceneObject> player;
  Ref<SceneObject> finishLine;
  std::vector<Ref<SceneObject>> bonusWalls;
  std::vector<Ref<SceneObject>> enemies;
  SceneState state = SceneState::MainMenu;
  bool isThereCoinVfx = false;
  bool isBotFinished = false;
  int numCoins = 0;
  float bonusMultiplier = 1.0f;

  bool isBonusStageActive() const { return isBonusStageActive_; }

  // --- session (play reports)
  void StartGame();
  void Die();
  void KillBot(SceneObject& bot);
  void SetBotFinished(bool isFinished);
  void GainCoin(Vec3 pos);
  void EndSession();
  // As EndSession, with the credit multiplied by `creditFactor` (a rewarded ad watched to the end).
  void EndSession(float creditFactor);

  // --- level construction
  void SetupGame(int level);
  void LoadResources();
  void PreloadVfxs();
  // Throws std::out_of_range for a key that was never loaded.
  SceneObject& SpawnVfx(const std::string& vfxKey, Vec3 pos, float duration, Transform* parent = nullptr);
  void SetVfx(const std::string& vfxKey, PrefabPtr prefab);

  // --- finish line, bonus stage and win stage
  void SetupWinStage();
  void RunBonusStage();
  void RunWinStage(float multiplier);
  void AdjustCamera();
  int GetCurProgress();

  // The layout built last (0 before the first) and the place the display was last given.
  int layout() const { return layout_; }
  int lastPlace() const { return lastPlace_; }

  // First activation before LevelManager's: the level is built with what the start-up found.
  int ExecutionOrder() const override { return -200; }

 protected:
  void OnStart() override;
  void PhysicsStep() override;

 private:
  void SetState(SceneState next);
  // Runs `action` after `duration` seconds of game time, unless the session has ended meanwhile.
  template <class F>
  void AfterInSession(float duration, F action);
  void RevealWall(const Ref<SceneObject>& wall);
  void RequestResult(bool won);

  // One pool per effect, in the order of `vfxs`.
  std::vector<std::shared_ptr<PrefabPool>> vfxPools_;
  bool isBonusStageActive_ = false;
  // Counts closed sessions: a delayed step of an earlier session must not reach a later one.
  int session_ = 0;
  int layout_ = 0;
  int lastPlace_ = 1;
  int botsFinished_ = 0;
  bool finishPending_ = false;
  double startTime_ = 0.0;
  double resultTime_ = -1.0;
};

}  // namespace ff

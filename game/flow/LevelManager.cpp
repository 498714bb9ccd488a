// Level progression: layouts in a cycle, the player record's wins, losses and coins, analytics, and
// the navigation mesh of each level it has built.
#include "game/flow/LevelManager.h"

#include <string>

#include "game/flow/SceneManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/nav/NavMesh.h"

namespace ff {

void LevelManager::OnCreate() {
  if (SceneObject* o = scene().Find("SceneManager")) sceneManager = o->GetComponent<SceneManager>();
}

void LevelManager::OnStart() { InitWithLevel(PlayerPreferences::Instance().GetLevel()); }

void LevelManager::InitWithLevel(int level) {
  currentLevel_ = level;
  sceneManager->SetupGame(GetRealLevelToPlay(level));
  // The chasers walk the platforms of this level only; the mesh is built once they all exist, before
  // any enemy wakes and asks for a path, and replaces the previous level's.
  engine().Service<NavMesh>().Build(scene().FindObjectsWithTag("Platform"));
}

int LevelManager::GetRealLevelToPlay(int level) const { return ((level - 1) % numLevels) + 1; }

// The record adds with saturation: a balance at the top of the int range stays there.
void LevelManager::GainCoins(int count) { PlayerPreferences::Instance().GainCoins(count); }

void LevelManager::OnLevelStart() {
  const std::string level = std::to_string(currentLevel_);
  AnalyticsService::Of(engine()).GameStarted(level);
  engine().Service<EventLog>().Record("analytics", {{"name", "game_started"}, {"level", level}});
}

void LevelManager::OnLevelSuccess() {
  PlayerPreferences& record = PlayerPreferences::Instance();
  record.IncreaseLevel();
  record.IncreaseWinCount();
  const std::string level = std::to_string(currentLevel_);
  AnalyticsService::Of(engine()).GameFinished(true, 1.0f, level);
  engine().Service<EventLog>().Record(
      "analytics", {{"name", "game_finished"}, {"level", level}, {"completed", true}, {"score", 1.0f}});
  StartRoutine(PrepareNewLevel());
}

void LevelManager::OnLevelFail() {
  PlayerPreferences::Instance().IncreaseLoseCount();
  const std::string level = std::to_string(currentLevel_);
  AnalyticsService::Of(engine()).GameFinished(false, 0.0f, level);
  engine().Service<EventLog>().Record(
      "analytics", {{"name", "game_finished"}, {"level", level}, {"completed", false}, {"score", 0.0f}});
  StartRoutine(PrepareNewLevel());
}

void LevelManager::OnLevelEnd() { StartRoutine(PrepareNewLevel()); }

// The old level is destroyed at the end of the frame that ended it; the wait lets it go before the
// next level's tag lookups run.
Routine LevelManager::PrepareNewLevel() {
  co_await WaitRealSeconds{PrepareDelay};
  InitWithLevel(PlayerPreferences::Instance().GetLevel());
}

}  // namespace ff

// Level progression: maps the stored level onto the four layouts, builds it (with its navigation
// mesh), records wins and losses, credits coins and reports level start and end to analytics.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ff {

class SceneManager;

class LevelManager : public Cloneable<LevelManager> {
 public:
  // How long after a result button the next level is built, in real time.
  static constexpr float PrepareDelay = 0.2f;

  Ref<SceneManager> sceneManager;
  int numLevels = 4;

  int currentLevel() const { return currentLevel_; }

  void InitWithLevel(int level);
  int GetRealLevelToPlay(int level) const;
  void GainCoins(int count);
  void OnLevelStart();
  void OnLevelSuccess();
  void OnLevelFail();
  void OnLevelEnd();
  Routine PrepareNewLevel();

  // After SceneManager's start-up, which loads what level construction uses.
  int ExecutionOrder() const override { return -100; }

 protected:
  void OnCreate() override;
  void OnStart() override;

 private:
  int currentLevel_ = 0;
};

}  // namespace ff

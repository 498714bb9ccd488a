// Keeps a bot's name label turned towards the main camera, so the name reads from wherever the
// camera follows the player.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ff {

class SceneObject;

class EnemyNames : public Cloneable<EnemyNames> {
 public:
  EnemyNames() = default;
  EnemyNames(const EnemyNames& o) : Cloneable(o) {}

 protected:
  void OnStart() override;
  void Update() override;

 private:
  Ref<SceneObject> mainCamera_;
};

}  // namespace ff

// The game-flow behaviours take no fields from data: their settings are their own defaults.
#include "game/flow/FlowComponents.h"

#include "game/flow/GameManager.h"
#include "game/flow/LevelManager.h"
#include "game/flow/SceneManager.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterFlowComponents(ComponentRegistry& registry) {
  registry.Register<GameManager>("GameManager");
  registry.Register<SceneManager>("SceneManager");
  registry.Register<LevelManager>("LevelManager");
}

}  // namespace ff

// The opponents' behaviours under the names that scene and template data use.
#include "game/opponents/OpponentComponents.h"

#include "game/opponents/Bot.h"
#include "game/opponents/EnemyNames.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterOpponentComponents(ComponentRegistry& registry) {
  // The driver's fields are all its own state; the level's author sets none of them.
  registry.Register<Bot>("Bot");
  registry.Register<EnemyNames>("EnemyNames");
}

}  // namespace ff

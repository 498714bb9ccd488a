// The chasing enemy's behaviours under the names that scene and template data use.
#include "game/opponents/EnemyComponents.h"

#include "game/opponents/Bumper.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/RevealZone.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterEnemyComponents(ComponentRegistry& registry) {
  // Everything else an enemy holds is its own state; the author only says whether it is big.
  registry.Register<Enemy>("Enemy", [](Enemy& e, FieldReader& f) { f.Read("isBig", e.isBig); });
  registry.Register<RevealZone>("RevealZone",
                                [](RevealZone& z, FieldReader& f) { f.Read("enemyNames", z.enemyNames); });
  registry.Register<Bumper>("Bumper", [](Bumper& b, FieldReader& f) {
    f.Read("energy", b.energy);
    f.Read("radius", b.radius);
  });
}

}  // namespace ff

// The runner's behaviours as content names them. Their tuning lives in the field defaults; content
// only places them on the player template, the wing template and the bots of the layouts.
#include "game/character/CharacterComponents.h"

#include "game/character/AnimationEventController.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/FieldReader.h"

namespace ff {

void RegisterCharacterComponents(ComponentRegistry& registry) {
  // A runner's template may set how deep it falls before it is removed (the player's limit is set by
  // level construction).
  registry.Register<CharMovement>("CharMovement",
                                  [](CharMovement& c, FieldReader& f) { f.Read("deathLimit", c.deathLimit); });
  registry.Register<CharCollecter>("CharCollecter");
  registry.Register<Weapon>("Weapon");
  registry.Register<CharAnimator>("CharAnimator");
  registry.Register<AnimationEventController>("AnimationEventController");
}

}  // namespace ff

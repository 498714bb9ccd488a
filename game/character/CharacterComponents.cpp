// The runner's behaviours as content names them. Their tuning lives in the field defaults; content
// only places them on the player template, the wing template and the bots of the layouts.
#include "game/character/CharacterComponents.h"

#include "game/character/AnimationEventController.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterCharacterComponents(ComponentRegistry& registry) {
  registry.Register<CharMovement>("CharMovement");
  registry.Register<CharCollecter>("CharCollecter");
  registry.Register<Weapon>("Weapon");
  registry.Register<CharAnimator>("CharAnimator");
  registry.Register<AnimationEventController>("AnimationEventController");
}

}  // namespace ff

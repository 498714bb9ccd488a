// The game services that live on scene objects, registered with the scene format.
#include "game/services/ServiceComponents.h"

#include "game/services/AnimationManager.h"
#include "game/services/AudioManager.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterServiceComponents(ComponentRegistry& registry) {
  registry.Register<AudioManager>("AudioManager");
  registry.Register<AnimationManager>("AnimationManager");
}

}  // namespace ff

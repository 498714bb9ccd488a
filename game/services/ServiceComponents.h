// Registers with the scene format the game services that live on scene objects (AudioManager,
// AnimationManager).
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace ff

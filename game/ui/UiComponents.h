// Registers the game's interface behaviours with the scene format. Named apart from the toolkit's
// own RegisterUiComponents (platform/ui), which registers the engine's interface components.
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterGameUiComponents(ComponentRegistry& registry);

}  // namespace ff

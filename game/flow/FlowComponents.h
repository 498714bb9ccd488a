// Registers the game-flow behaviours with the scene format.
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterFlowComponents(ComponentRegistry& registry);

}  // namespace ff

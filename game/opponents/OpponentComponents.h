// Registers the opponents' behaviours (the racing bot's driver and its name label) for scene and template data.
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterOpponentComponents(ComponentRegistry& registry);

}  // namespace ff

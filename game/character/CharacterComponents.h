// Registers the runner's behaviours (movement, collector, wing item) for scene and template data.
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterCharacterComponents(ComponentRegistry& registry);

}  // namespace ff

// Registers the screens' behaviours and the presentation behaviours with the scene format.
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterScreenComponents(ComponentRegistry& registry);

}  // namespace ff

// The data fields of the navigation module's components: the navigation agent.
#pragma once

namespace ff {

class ComponentRegistry;

// Safe to call more than once.
void RegisterNavComponents(ComponentRegistry& registry);

}  // namespace ff

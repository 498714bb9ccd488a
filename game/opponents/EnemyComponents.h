// Registers the chasing enemy and the course content that uses it (reveal zones, bumpers) for scene
// and template data.
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterEnemyComponents(ComponentRegistry& registry);

}  // namespace ff

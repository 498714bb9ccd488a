// The data fields of the physics module's components, as scenes and templates set them: box, sphere
// and capsule colliders and rigid bodies.
#pragma once

namespace ff {

class ComponentRegistry;

// Safe to call more than once.
void RegisterPhysicsComponents(ComponentRegistry& registry);

}  // namespace ff

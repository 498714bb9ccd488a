// The data fields of the animation module's components: the animator.
#pragma once

namespace ff {

class ComponentRegistry;

// Safe to call more than once.
void RegisterAnimComponents(ComponentRegistry& registry);

}  // namespace ff

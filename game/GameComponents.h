// What the game needs of an engine before its scene loads: every component type that the scene,
// templates and level layouts name (the four game folders' behaviours and the services' and engine's
// components), the resource kinds, and the engine systems in the order the frame runs them.
#pragma once

namespace ff {

class ComponentRegistry;
class Engine;

void RegisterGameComponents(ComponentRegistry& registry);

// Registers the components and resource kinds and installs the engine systems and the event log.
// Front-ends and the whole-game test fixture call it first; the player record and analytics are
// theirs to choose. Safe to call once per engine.
void InstallGameServices(Engine& engine);

}  // namespace ff

// Registers with the scene format the game services that live on scene objects (AudioManager,
// AnimationManager) and the engine's own components that scenes and templates use: colliders, bodies,
// cameras and the follow-camera rig, animators, audio sources, renderers, particles, trails and
// navigation agents.
#pragma once

namespace ff {

class ComponentRegistry;

void RegisterServiceComponents(ComponentRegistry& registry);

}  // namespace ff

// The data fields of the camera module's components: the camera and the follow-camera rig.
#pragma once

namespace ff {

class ComponentRegistry;

// Safe to call more than once.
void RegisterCameraComponents(ComponentRegistry& registry);

}  // namespace ff

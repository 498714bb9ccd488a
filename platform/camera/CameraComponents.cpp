// The camera's and the follow-camera rig's fields, as the main scene sets them.
#include "platform/camera/CameraComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"

namespace ff {

// Tells the component registry how to fill a Camera and a FollowCamera from named data fields,
// with one reader lambda for each type. The presence of "Camera" stands for both registrations, so
// a second call returns before it registers either again.
void RegisterCameraComponents(ComponentRegistry& registry) {
  if (registry.Has("Camera")) return;
  registry.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
    f.Read("fieldOfView", c.fieldOfView);
    f.Read("nearClipPlane", c.nearClipPlane);
    f.Read("farClipPlane", c.farClipPlane);
  });
  // The field names are flat while the values sit in the rig's stages: "damping" fills the body's
  // per-axis vector, "aimDamping" the aim's single float.
  registry.Register<FollowCamera>("FollowCamera", [](FollowCamera& c, FieldReader& f) {
    f.Read("followOffset", c.body.followOffset);
    f.Read("damping", c.body.damping);
    f.Read("aimOffset", c.aim.aimOffset);
    f.Read("aimDamping", c.aim.damping);
    f.Read("amplitudeGain", c.noise.amplitudeGain);
    f.Read("frequencyGain", c.noise.frequencyGain);
    f.Read("positionAmplitude", c.noise.positionAmplitude);
    f.Read("angleAmplitude", c.noise.angleAmplitude);
    f.Read("frequency", c.noise.frequency);
  });
}

}  // namespace ff

// The name label's turn towards the camera.
#include "game/opponents/EnemyNames.h"

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace ff {

void EnemyNames::Update() {
  const Transform* camera = nullptr;
  if (CameraSystem* cameras = engine().FindService<CameraSystem>()) {
    if (Camera* main = cameras->MainCamera()) camera = &main->transform();
  }
  // Scenes built in code may tag an object as the camera without giving it a Camera component.
  if (camera == nullptr) {
    if (SceneObject* tagged = scene().FindWithTag("MainCamera")) camera = &tagged->transform();
  }
  // A scene without a camera (a bare test scene) has nothing to face.
  if (camera == nullptr) return;
  transform().LookAt(camera->position());
  // A label reads from its back, so after looking at the camera it turns its back to it.
  transform().Rotate(Vec3(0.0f, 180.0f, 0.0f));
}

}  // namespace ff

// The name label's turn towards the camera.
#include "game/opponents/EnemyNames.h"

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace ff {

void EnemyNames::OnStart() { mainCamera_ = scene().FindWithTag("MainCamera"); }

void EnemyNames::Update() {
  // A scene without a camera (a bare test scene) has nothing to face.
  if (!mainCamera_) return;
  transform().LookAt(mainCamera_->transform().position());
  // A label reads from its back, so after looking at the camera it turns its back to it.
  transform().Rotate(Vec3(0.0f, 180.0f, 0.0f));
}

}  // namespace ff

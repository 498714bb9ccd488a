// Main-camera choice and the rig pass; destroyed cameras and rigs drop out as they are met.
#include "platform/camera/CameraSystem.h"

#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"

namespace ff {

// Keeps references to cameras and rigs in the order they were added, chooses the main camera among
// them and advances the rigs once a frame. Destroyed entries stay listed until that pass, so
// MainCamera tests each reference for null.
void CameraSystem::AddCamera(Camera& camera) { cameras_.emplace_back(camera); }
void CameraSystem::AddRig(FollowCamera& rig) { rigs_.emplace_back(rig); }

Camera* CameraSystem::MainCamera() const {
  if (Camera* m = main_.Get(); m != nullptr && m->isActiveAndEnabled()) return m;
  for (const auto& c : cameras_) {
    if (Camera* cam = c.Get(); cam != nullptr && cam->isActiveAndEnabled()) return cam;
  }
  return nullptr;
}

void CameraSystem::SetMainCamera(Camera* camera) { main_ = Ref<Camera>(camera); }

void CameraSystem::AfterLateUpdate(float deltaTime) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < cameras_.size(); ++i) {
    // Compacts in place, keeping the order MainCamera's fallback relies on: with the middle of
    // three gone, entry 2 moves to slot 1.
    if (cameras_[i]) cameras_[kept++] = cameras_[i];
  }
  cameras_.resize(kept);
  kept = 0;
  Camera* main = MainCamera();
  for (std::size_t i = 0; i < rigs_.size(); ++i) {
    FollowCamera* rig = rigs_[i].Get();
    if (rig == nullptr) continue;
    rigs_[kept++] = rigs_[i];
    if (rig->isActiveAndEnabled()) rig->Advance(deltaTime, main);
  }
  rigs_.resize(kept);
}

}  // namespace ff

// The cameras of the scene: which one is the main camera, and the per-frame pass over the
// follow-camera rigs after every late update.
#pragma once

#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"

namespace ff {

class Camera;
class FollowCamera;

class CameraSystem final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterLateUpdate, SystemPriority::CameraRig}; }
  void AddCamera(Camera& camera);
  void AddRig(FollowCamera& rig);

  // The camera set as main if it is still live and active, else the first active camera created.
  Camera* MainCamera() const;
  void SetMainCamera(Camera* camera);

  void AfterLateUpdate(float deltaTime) override;

 private:
  std::vector<Ref<Camera>> cameras_;
  std::vector<Ref<FollowCamera>> rigs_;
  Ref<Camera> main_;
};

}  // namespace ff

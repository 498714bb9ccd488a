// A service of the engine that takes part in the frame: physics, tweens, the camera rig, rendering.
// Each hook runs at its documented place in Engine::Frame; systems run in the order they were added.
#pragma once

namespace ff {

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // After every behaviour's physics-step callback of a step: the physics world and its contacts.
  virtual void AfterPhysicsCallbacks(float /*stepDelta*/) {}
  // After timed invocations and waiting routines: tweens.
  virtual void AfterRoutines(float /*deltaTime*/, float /*realDelta*/) {}
  // After every behaviour's late update: the camera rig.
  virtual void AfterLateUpdate(float /*deltaTime*/) {}
  // After the late phase: drawing.
  virtual void Render() {}
};

}  // namespace ff

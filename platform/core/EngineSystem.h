// A service of the engine that takes part in the frame: physics, tweens, the camera rig, rendering.
// Each system declares its place in the frame, a phase and a priority within it; the engine runs a
// phase's systems by priority (lower first), so the order never depends on which service happened to
// be asked for first. Two systems may not share a place: a tie would hide an order nobody chose.
#pragma once

#include <cstdint>

namespace ff {

// Where in Engine::Frame a system's hook runs; each phase calls the hook of the same name.
enum class FramePhase : std::uint8_t {
  AfterPhysicsCallbacks,  // in every physics step, after the behaviours' step callbacks
  AfterRoutines,          // after timed invocations and waiting routines
  AfterLateUpdate,        // after the behaviours' late update
  Render,                 // last, before end-of-frame destruction
};
inline constexpr int FramePhaseCount = 4;

struct FramePlace {
  FramePhase phase;
  int priority;
};

// The engine's systems in frame order, one table so the whole frame reads in one place. Systems the
// game adds take GameSystems and up, after the engine's own in their phase.
namespace SystemPriority {
// AfterPhysicsCallbacks: the world moves and reports contacts, then agents follow the moved world.
inline constexpr int Physics = 100;
inline constexpr int Navigation = 200;
// AfterRoutines: tweens first, so animators and sound see this frame's tweened values; then a rewarded
// ad's answer, which the game sees from the next update on.
inline constexpr int Tweens = 100;
inline constexpr int Animators = 200;
inline constexpr int Audio = 300;
inline constexpr int Ads = 400;
// AfterLateUpdate: the camera rig over the final poses, then the interface's layout over the camera.
inline constexpr int CameraRig = 100;
inline constexpr int Interface = 200;
// Render: gathering the world into batches.
inline constexpr int Drawing = 100;
inline constexpr int GameSystems = 1000;
}  // namespace SystemPriority

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // The system's phase and priority; read once, when the engine adds the service.
  virtual FramePlace Place() const = 0;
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

// How the course and its runners are drawn: the course's shapes and the runners' rig registered with
// the renderer, which tagged objects take which shape, the sticks' stand-ins, the runners' shadows and
// where a runner's pose comes from. One call sets up a renderer for this game.
#pragma once

#include "platform/anim/AnimatorPose.h"
#include "platform/math/Vector.h"

namespace ff {

class RenderSystem;
class SceneObject;

class CourseLook {
 public:
  static constexpr float RunnerDrawScale = 1.8f;
  // How long a trap's knock-back takes, from the hit to lying still.
  static constexpr float KnockBackSeconds = 0.6f;

  static void Install(RenderSystem& renderer);
  // The pose a runner is drawn in and its phase: its body's state, but the glide while it is in the
  // air with wings and the knock-back once a trap has hit it. False for an object without an animator.
  static bool PoseOf(const SceneObject& runner, AnimatorPose& pose, float& phase);
  // How long a shed wing takes to shrink away while it flutters down.
  static constexpr float ShedFadeSeconds = 1.2f;
  // A wing drawn on a stick as one feather of a fanned wing, or fluttering down once shed.
  static bool WingLook(const SceneObject& wing, Mat4& local);
  // How far a pickup bobs up and down, in its own units.
  static constexpr float PickupBob = 0.25f;
  // A coin or a wing lying on the course, drawn bobbing and turning: colliders stay where they are.
  static bool PickupLook(const SceneObject& pickup, Mat4& local);
};

}  // namespace ff

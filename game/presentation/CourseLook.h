// How the course and its runners are drawn: the course's shapes and the runners' rig registered with
// the renderer, which tagged objects take which shape, the sticks' stand-ins, the runners' shadows and
// where a runner's pose comes from. One call sets up a renderer for this game.
#pragma once

namespace ff {

class RenderSystem;

class CourseLook {
 public:
  static constexpr float RunnerDrawScale = 1.8f;

  static void Install(RenderSystem& renderer);
};

}  // namespace ff

// Display set-up at start: no vertical sync, 60 frames per second, and a rendering resolution 720
// pixels wide that keeps the screen's aspect, so phones of every size draw the same amount of detail.
#pragma once

#include "platform/core/Behaviour.h"

namespace ff {

class Screen;

class GameManager : public Cloneable<GameManager> {
 public:
  static constexpr int RenderWidth = 720;
  static constexpr int FrameRate = 60;

  // The rendering height for a screen of `width` x `height` pixels.
  static int RenderHeightFor(int width, int height);
  static void SetUpDisplay(Screen& screen);

 protected:
  void OnCreate() override;
};

}  // namespace ff

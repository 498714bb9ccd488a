// Display set-up at start.
#include "game/flow/GameManager.h"

#include "platform/core/Engine.h"
#include "platform/core/Screen.h"

namespace ff {

int GameManager::RenderHeightFor(int width, int height) {
  const float ratio = static_cast<float>(height) / static_cast<float>(width);
  return static_cast<int>(ratio * static_cast<float>(RenderWidth));
}

void GameManager::SetUpDisplay(Screen& screen) {
  // The size is read before anything changes it.
  const int height = screen.height();
  const int width = screen.width();
  screen.SetVSyncCount(0);
  screen.SetTargetFrameRate(FrameRate);
  screen.SetResolution(RenderWidth, RenderHeightFor(width, height));
}

void GameManager::OnCreate() { SetUpDisplay(engine().screen()); }

}  // namespace ff

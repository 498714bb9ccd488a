// The runners' outfit colours: the player's own warm orange, which no bot wears, and a ring of
// saturated colours for the bots, each far from the player's hue, so a glance finds the player.
#pragma once

#include <cstddef>

#include "platform/math/Color.h"

namespace ff {

class SceneObject;

class RunnerColors {
 public:
  static constexpr Color Player{1.0f, 0.42f, 0.05f, 1.0f};
  static constexpr std::size_t BotColorCount = 6;
  // The i-th bot of a level (cycling when a level holds more bots than colours).
  static Color Bot(std::size_t index);
  // Paints the runner's outfit: the first renderer under `runner`, the one its flashes act on. Call
  // before the runner's first activation, when its collector takes the colour as its own.
  static void Paint(SceneObject& runner, const Color& color);
};

}  // namespace ff

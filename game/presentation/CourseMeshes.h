// The course's own shapes, made of the engine's primitives: "Platform" and "Tower" with the four
// material slots a level's mood colours, "Coin", "Wing", "Gate", "Booster", "Trap", "Checker" (the
// finish banner), "BonusRing", "Stick" and the
// player's "Marker" ring.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace ff {

class MeshLibrary;

class CourseMeshes {
 public:
  static const std::vector<std::string>& Names();
  static Mesh Build(std::string_view name);
  // The simpler shape drawn for copies that are small in the frame ("Coin" and "Wing", the course's
  // many small things), and below how many pixels across (0 for a shape drawn whole at any size).
  static Mesh BuildFar(std::string_view name);
  static float FarBelowPixels(std::string_view name);
  static constexpr float FarCoinPixels = 16.0f;
  static constexpr float FarWingPixels = 24.0f;
  // Registers every shape above, and the far shapes, with the renderer's library.
  static void Register(MeshLibrary& library);
};

}  // namespace ff

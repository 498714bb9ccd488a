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
  // Registers every shape above with the renderer's library.
  static void Register(MeshLibrary& library);
};

}  // namespace ff

// The meshes the game draws, built in code on first use and kept for the engine's life: the
// primitives that content names ("Cube", "Sphere", "Capsule", "Cylinder", "Quad", "Circle") and the
// course's own shapes ("Platform" and "Tower" with four material slots, "Coin", "Wing", "Gate",
// "Booster", "Trap", "Checker", "BonusRing", "Stick", "Blob"). An unknown name draws as a cube, so a
// typo in content shows up on screen instead of vanishing.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace ff {

class MeshLibrary {
 public:
  const Mesh& Get(std::string_view name);
  bool Knows(std::string_view name) const;
  static std::vector<std::string> Names();

  // The mesh for `name` without caching (tests build and inspect one at a time).
  static Mesh Build(std::string_view name);

 private:
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
};

}  // namespace ff

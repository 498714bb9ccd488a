// A triangle mesh built in code: positions and normals, indices, and the parts (sub-meshes) that each
// take one material slot of the renderer, so a platform's sides, top, bottom and edge line can differ.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace ff {

class Mesh {
 public:
  struct Vertex {
    Vec3 position{0.0f};
    Vec3 normal{0.0f, 1.0f, 0.0f};
  };
  struct Part {
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
    int slot = 0;              // the renderer's material slot this part takes its colours from
    bool translucent = false;  // drawn after the opaque world, blended, without writing depth
    float alpha = 1.0f;        // multiplies the slot colour's alpha (a gate's see-through panel)
    Vec3 tint{1.0f};           // multiplies the slot colour (a booster's bright chevrons on its pad)
    // Seen from both sides (flat pieces: discs, rings, cards). Otherwise only the side its normals
    // face is ever seen (its corners go counter-clockwise from there), and the other is not drawn.
    bool twoSided = false;
  };

  std::string name;
  std::vector<Vertex> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<Part> parts;
  // A simpler shape for copies that are small in the frame: a copy whose bounding sphere spans fewer
  // than `farBelowPixels` pixels of the frame is drawn as `far` instead. `far` has the same parts in
  // the same order (a part may hold no triangles there, and then far copies leave it out) and takes
  // this mesh's slots, tints and alphas; it lies within this mesh's bounds. Null when there is none.
  const Mesh* far = nullptr;
  float farBelowPixels = 0.0f;

  Vec3 boundsMin() const;
  Vec3 boundsMax() const;
};

}  // namespace ff

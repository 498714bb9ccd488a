// The meshes the renderer draws, built in code on first use and kept for the engine's life. The
// engine brings the primitives that content names ("Cube", "Sphere", "Capsule", "Cylinder", "Quad",
// "Circle"), the soft round shadow ("Blob") and the particles' sprite ("SoftDot"); a game registers its own shapes by name. An unknown
// name draws as a cube, so a typo in content shows up on screen instead of vanishing.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Mesh.h"

namespace ff {

class MeshLibrary {
 public:
  using Builder = std::function<Mesh()>;

  // Comes with far shapes for the round primitives ("Sphere", "Capsule": the runners' bodies).
  MeshLibrary();

  // Adds a mesh kind, or replaces a registered one; both before it is first drawn. A primitive's
  // name cannot be taken.
  void Register(std::string name, Builder builder);

  // Gives a kind (a primitive too) a simpler shape for copies spanning fewer than `belowPixels` pixels
  // of the frame (see Mesh::far), before it is first drawn. Its parts pair up with the kind's by
  // index and take their slots, tints and alphas; a part it lacks is left out of far copies.
  void RegisterFar(std::string name, Builder far, float belowPixels);

  // The mesh, its far shape linked in where it has one.
  const Mesh& Get(std::string_view name);
  bool Knows(std::string_view name) const;
  // Primitives first, then the registered kinds in name order.
  std::vector<std::string> Names() const;
  // The mesh for `name` without caching (tests build and inspect one at a time); a cube when unknown.
  Mesh Build(std::string_view name) const;

  static const std::vector<std::string>& PrimitiveNames();
  static Mesh BuildPrimitive(std::string_view name);

 private:
  struct Far {
    Builder builder;
    float belowPixels = 0.0f;
  };
  std::map<std::string, Builder, std::less<>> builders_;
  std::map<std::string, Far, std::less<>> fars_;
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> farMeshes_;
  std::map<std::string, std::unique_ptr<Mesh>, std::less<>> meshes_;
};

}  // namespace ff

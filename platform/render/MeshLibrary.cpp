// The primitives every game can name, and the registry of a game's own shapes.
#include "platform/render/MeshLibrary.h"

#include <cassert>
#include <utility>

#include "platform/render/MeshBuilder.h"

namespace ff {

namespace {
const Mat4 Identity(1.0f);

bool IsPrimitive(std::string_view name) {
  for (const std::string& n : MeshLibrary::PrimitiveNames()) {
    if (n == name) return true;
  }
  return false;
}
}  // namespace

const std::vector<std::string>& MeshLibrary::PrimitiveNames() {
  static const std::vector<std::string> names{"Cube", "Sphere", "Capsule", "Cylinder", "Quad", "Circle", "Blob", "SoftDot"};
  return names;
}

Mesh MeshLibrary::BuildPrimitive(std::string_view name) {
  using P = MeshBuilder;
  MeshBuilder b{std::string(name)};
  // Characters are built of spheres and capsules: round enough at a runner's size on screen with a
  // third fewer triangles than a smooth sphere would take.
  if (name == "Sphere") {
    b.Sphere(Identity, 8, 14);
  } else if (name == "Capsule") {
    b.Prism(Identity, 12, false);
    b.Sphere(P::Place({0.0f, 0.5f, 0.0f}, Vec3(1.0f)), 6, 12);
    b.Sphere(P::Place({0.0f, -0.5f, 0.0f}, Vec3(1.0f)), 6, 12);
  } else if (name == "Cylinder") {
    b.Prism(P::Place(Vec3(0.0f), {1.0f, 2.0f, 1.0f}), 20);
  } else if (name == "Quad") {
    // A card: trails and confetti show both its sides.
    b.TwoSided();
    b.BoxFace(P::Place({0.0f, 0.0f, 0.5f}, Vec3(1.0f)), 5);
  } else if (name == "Circle") {
    b.Disc(Identity, 24);
  } else if (name == "Blob") {
    b.BeginPart(0, true, 0.35f, Vec3(0.0f));
    b.Disc(P::Place(Vec3(0.0f), Vec3(1.0f), {90.0f, 0.0f, 0.0f}), 20);
  } else if (name == "SoftDot") {
    // A particle's sprite, facing -z: a full core inside a fainter halo reads as soft at its size.
    b.BeginPart(0, true, 1.0f);
    b.Disc(P::Place(Vec3(0.0f), Vec3(0.62f)), 12);
    b.BeginPart(0, true, 0.4f);
    b.Ring(Identity, 0.31f, 12);
  } else {
    b.Box(Identity);
  }
  return b.Build();
}

MeshLibrary::MeshLibrary() {
  // Far copies of the round primitives: 8 sides instead of 12 to 14. Below 24 pixels across, the
  // flats of an 8-sided outline are within a pixel of the round one.
  RegisterFar("Sphere", [] {
    MeshBuilder b{"Sphere"};
    b.Sphere(Identity, 4, 8);
    return b.Build();
  }, 24.0f);
  RegisterFar("Capsule", [] {
    MeshBuilder b{"Capsule"};
    b.Prism(Identity, 8, false);
    b.Sphere(MeshBuilder::Place({0.0f, 0.5f, 0.0f}, Vec3(1.0f)), 4, 8);
    b.Sphere(MeshBuilder::Place({0.0f, -0.5f, 0.0f}, Vec3(1.0f)), 4, 8);
    return b.Build();
  }, 24.0f);
}

void MeshLibrary::RegisterFar(std::string name, Builder far, float belowPixels) {
  assert(meshes_.count(name) == 0 && "a far shape is registered before its kind is first drawn");
  fars_[std::move(name)] = Far{std::move(far), belowPixels};
}

void MeshLibrary::Register(std::string name, Builder builder) {
  assert(!IsPrimitive(name) && "a primitive's name cannot be registered");
  // Batches and the drawing backend keep a built mesh by address for the engine's life.
  assert(meshes_.count(name) == 0 && "a mesh kind is registered before it is first drawn");
  builders_[std::move(name)] = std::move(builder);
}

std::vector<std::string> MeshLibrary::Names() const {
  std::vector<std::string> names = PrimitiveNames();
  for (const auto& [name, builder] : builders_) names.push_back(name);
  return names;
}

bool MeshLibrary::Knows(std::string_view name) const { return IsPrimitive(name) || builders_.count(name) != 0; }

Mesh MeshLibrary::Build(std::string_view name) const {
  const auto it = builders_.find(name);
  if (it == builders_.end()) return BuildPrimitive(IsPrimitive(name) ? name : std::string_view("Cube"));
  Mesh m = it->second();
  m.name = std::string(name);
  return m;
}

const Mesh& MeshLibrary::Get(std::string_view name) {
  const std::string_view key = Knows(name) ? name : std::string_view("Cube");
  auto it = meshes_.find(key);
  if (it != meshes_.end()) return *it->second;
  it = meshes_.emplace(std::string(key), std::make_unique<Mesh>(Build(key))).first;
  Mesh& mesh = *it->second;
  const auto far = fars_.find(key);
  if (far != fars_.end()) {
    auto made = std::make_unique<Mesh>(far->second.builder());
    made->name = mesh.name + " (far)";
    // Parts pair up by index: a far shape short of parts leaves the rest out, one with more is cut.
    made->parts.resize(mesh.parts.size());
    for (std::size_t i = 0; i < mesh.parts.size(); ++i) {
      made->parts[i].slot = mesh.parts[i].slot;
      made->parts[i].translucent = mesh.parts[i].translucent;
      made->parts[i].alpha = mesh.parts[i].alpha;
      made->parts[i].tint = mesh.parts[i].tint;
    }
    mesh.far = made.get();
    mesh.farBelowPixels = far->second.belowPixels;
    farMeshes_[std::string(key)] = std::move(made);
  }
  return mesh;
}

}  // namespace ff

// Draws a mesh with a material (data only: the drawing lives elsewhere). The material is shared
// until an object changes a property, at which point it gets its own copy, so recolouring one wall
// never recolours its siblings.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/render/Material.h"

namespace ff {

class MeshRenderer : public Cloneable<MeshRenderer, Component> {
 public:
  // A built-in mesh kind by name ("Cube", "Sphere", "Quad", "Circle", …), read by the drawing code.
  std::string mesh = "Cube";

  MeshRenderer() = default;
  // A copy keeps its own instance apart from the original's.
  MeshRenderer(const MeshRenderer& o);
  // As the copy constructor, but the instances this renderer has keep their storage and take the
  // prototype's values (an object pool renewing the renderer).
  void RenewFrom(const Component& proto) override;

  std::shared_ptr<const Material> sharedMaterial() const { return sharedMaterial_; }
  void SetSharedMaterial(std::shared_ptr<const Material> material);
  // This object's own material, made from the shared one on first use.
  Material& material();
  // What is drawn: the instance when there is one, the shared material otherwise (may be null).
  const Material* activeMaterial() const;
  bool hasInstance() const { return instance_ != nullptr; }

  // Meshes made of several parts take one material per part (a platform's four colours). Slot 0 is
  // material(); a slot without its own instance draws with slot 0's material.
  int materialCount() const { return 1 + static_cast<int>(slotInstances_.size()); }
  // Slot `index`'s own instance, made from the shared material on first use; slots up to it are
  // made too, so materialCount() is at least index + 1 afterwards.
  Material& material(std::size_t index);
  const Material* activeMaterial(std::size_t index) const;

  Color GetColor(std::string_view property = Material::MainColor) const;
  void SetColor(std::string_view property, const Color& color) { material().SetColor(property, color); }
  void SetColor(const Color& color) { SetColor(Material::MainColor, color); }

 private:
  struct WithoutInstances {};
  MeshRenderer(const MeshRenderer& o, WithoutInstances)
      : Cloneable(o), mesh(o.mesh), sharedMaterial_(o.sharedMaterial_) {}
  // `kept` made an instance of `from`, or a new instance where `kept` is shared or missing.
  static std::shared_ptr<Material> Refill(std::shared_ptr<Material> kept, const Material& from);

  std::shared_ptr<const Material> sharedMaterial_;
  std::shared_ptr<Material> instance_;
  std::vector<std::shared_ptr<Material>> slotInstances_;  // slots 1, 2, …
};

}  // namespace ff

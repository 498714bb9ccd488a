// Per-object material instances of mesh renderers.
#include "platform/render/MeshRenderer.h"

#include <utility>

namespace ff {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Cloneable(o), mesh(o.mesh), sharedMaterial_(o.sharedMaterial_) {
  if (o.instance_) instance_ = o.instance_->Instance();
  for (const auto& slot : o.slotInstances_) slotInstances_.push_back(slot->Instance());
}

Material& MeshRenderer::material(std::size_t index) {
  if (index == 0) return material();
  while (slotInstances_.size() < index) {
    slotInstances_.push_back(sharedMaterial_ ? sharedMaterial_->Instance() : std::make_shared<Material>());
  }
  return *slotInstances_[index - 1];
}

const Material* MeshRenderer::activeMaterial(std::size_t index) const {
  if (index == 0 || index > slotInstances_.size()) return activeMaterial();
  return slotInstances_[index - 1].get();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
  sharedMaterial_ = std::move(material);
  instance_.reset();
  slotInstances_.clear();
}

Material& MeshRenderer::material() {
  if (!instance_) instance_ = sharedMaterial_ ? sharedMaterial_->Instance() : std::make_shared<Material>();
  return *instance_;
}

const Material* MeshRenderer::activeMaterial() const {
  if (instance_) return instance_.get();
  return sharedMaterial_.get();
}

Color MeshRenderer::GetColor(std::string_view property) const {
  const Material* m = activeMaterial();
  return m != nullptr ? m->GetColor(property) : Color::Clear();
}

}  // namespace ff

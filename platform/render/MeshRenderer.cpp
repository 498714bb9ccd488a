// Per-object material instances of mesh renderers.
#include "platform/render/MeshRenderer.h"

#include <utility>

namespace ff {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Cloneable(o), mesh(o.mesh), sharedMaterial_(o.sharedMaterial_) {
  if (o.instance_) instance_ = o.instance_->Instance();
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
  sharedMaterial_ = std::move(material);
  instance_.reset();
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

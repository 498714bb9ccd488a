// Per-object material instances of mesh renderers.
#include "platform/render/MeshRenderer.h"

#include <new>
#include <utility>

namespace ff {

MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : Cloneable(o), mesh(o.mesh), sharedMaterial_(o.sharedMaterial_) {
  // Instances are copied deeply while the shared material stays shared, so recolouring the copy
  // leaves the original alone.
  if (o.instance_) instance_ = o.instance_->Instance();
  for (const auto& slot : o.slotInstances_) slotInstances_.push_back(slot->Instance());
}

// `proto` must be another MeshRenderer; the cast does not check.
void MeshRenderer::RenewFrom(const Component& proto) {
  const auto& o = static_cast<const MeshRenderer&>(proto);
  // Taken out first, or the destructor below would release the storage meant for reuse.
  std::shared_ptr<Material> instance = std::move(instance_);
  std::vector<std::shared_ptr<Material>> slots = std::move(slotInstances_);
  this->~MeshRenderer();
  ::new (static_cast<void*>(this)) MeshRenderer(o, WithoutInstances{});
  if (o.instance_) instance_ = Refill(std::move(instance), *o.instance_);
  // Surplus slots are dropped and missing ones become null, which Refill turns into new instances.
  slots.resize(o.slotInstances_.size());
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i] = Refill(std::move(slots[i]), *o.slotInstances_[i]);
  slotInstances_ = std::move(slots);
}

std::shared_ptr<Material> MeshRenderer::Refill(std::shared_ptr<Material> kept, const Material& from) {
  // Callers move their pointer in, so a count of 1 means nobody else would see the overwrite.
  if (!kept || kept.use_count() != 1) return from.Instance();
  kept->BecomeInstanceOf(from);
  return kept;
}

Material& MeshRenderer::material(std::size_t index) {
  if (index == 0) return material();
  // Asking for index 3 first makes slots 1, 2 and 3, each copied from the shared material, not
  // from slot 0's instance.
  while (slotInstances_.size() < index) {
    slotInstances_.push_back(sharedMaterial_ ? sharedMaterial_->Instance() : std::make_shared<Material>());
  }
  return *slotInstances_[index - 1];
}

const Material* MeshRenderer::activeMaterial(std::size_t index) const {
  if (index == 0 || index > slotInstances_.size()) return activeMaterial();
  return slotInstances_[index - 1].get();
}

// Drops the object's own instances, and with them its recolouring; references from material() end
// here too.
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

// Material property lookup.
#include "platform/render/Material.h"

namespace ff {

Color Material::GetColor(std::string_view property) const {
  const auto it = colors_.find(property);
  return it != colors_.end() ? it->second : Color::Clear();
}

Vec4 Material::GetVector(std::string_view property) const {
  const auto it = vectors_.find(property);
  return it != vectors_.end() ? it->second : Vec4(0.0f);
}

float Material::GetFloat(std::string_view property) const {
  const auto it = floats_.find(property);
  return it != floats_.end() ? it->second : 0.0f;
}

void Material::BecomeInstanceOf(const Material& m) {
  // Assigning keeps the maps' nodes and the name's room: a renderer made afresh allocates nothing.
  *this = m;
  name_ += " (Instance)";
}

std::shared_ptr<Material> Material::Instance() const {
  auto copy = std::make_shared<Material>(*this);
  copy->name_ = name_ + " (Instance)";
  return copy;
}

}  // namespace ff

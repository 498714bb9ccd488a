// Template and material loading through the current engine's resources.
#include "game/services/ResourceLoader.h"

#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/Prefab.h"
#include "platform/render/Material.h"
#include "platform/render/RenderResources.h"

namespace ff {

std::shared_ptr<const Prefab> ResourceLoader::LoadPrefab(const std::string& path) {
  std::shared_ptr<const Prefab> prefab = Engine::Current().Service<Resources>().Load<Prefab>(path);
  if (prefab == nullptr) throw FileNotFoundError(NotFoundText);
  return prefab;
}

std::shared_ptr<const Material> ResourceLoader::LoadMaterial(const std::string& path) {
  Resources& resources = Engine::Current().Service<Resources>();
  // A headless front-end may not have registered the render kinds; materials are data all the same.
  RegisterRenderResources(resources);
  std::shared_ptr<const Material> material = resources.Load<Material>(path);
  if (material == nullptr) throw FileNotFoundError(NotFoundText);
  return material;
}

}  // namespace ff

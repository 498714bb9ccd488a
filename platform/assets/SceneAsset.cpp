// Scene instantiation: every root built first, then the creation callbacks of all of them.
#include "platform/assets/SceneAsset.h"

#include "platform/core/Scene.h"

namespace ff {

std::vector<SceneObject*> SceneAsset::Instantiate(Scene& scene) const {
  std::vector<const Prefab*> objects;
  objects.reserve(objects_.size());
  for (const Prefab& object : objects_) objects.push_back(&object);
  return scene.InstantiateAll(objects);
}

}  // namespace ff

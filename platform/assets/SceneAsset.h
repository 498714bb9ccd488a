// A scene resource (".scene.json"): its root objects as templates, instantiated together.
#pragma once

#include <utility>
#include <vector>

#include "platform/core/Prefab.h"

namespace ff {

class Scene;
class SceneObject;

class SceneAsset {
 public:
  explicit SceneAsset(std::vector<Prefab> objects) : objects_(std::move(objects)) {}

  const std::vector<Prefab>& objects() const { return objects_; }

  // Every root object, in file order. All of them exist before the first creation callback runs, so
  // a manager that looks up its peers on creation finds those that come later in the file too.
  std::vector<SceneObject*> Instantiate(Scene& scene) const;

 private:
  std::vector<Prefab> objects_;
};

}  // namespace ff

// A template of a hierarchy: names, tags, active flags, local poses and component prototypes.
// Instantiating one clones the prototypes into new scene objects. Templates loaded from resources
// are shared and never change once loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"

namespace ff {

class SceneObject;

struct PrefabNode {
  std::string name;
  std::string tag = "Untagged";
  bool active = true;
  Vec3 position{0.0f};
  Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 scale{1.0f};
  std::vector<std::unique_ptr<Component>> components;
  std::vector<PrefabNode> children;

  PrefabNode() = default;
  explicit PrefabNode(std::string n) : name(std::move(n)) {}
  PrefabNode(PrefabNode&&) = default;
  PrefabNode& operator=(PrefabNode&&) = default;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    components.push_back(std::move(c));
    return ref;
  }
  PrefabNode& AddChild(std::string childName) {
    children.emplace_back(std::move(childName));
    return children.back();
  }
  // A deep copy (components cloned).
  PrefabNode Copy() const;
};

class Prefab {
 public:
  Prefab() = default;
  explicit Prefab(PrefabNode root, std::string path = {}) : root_(std::move(root)), path_(std::move(path)) {}

  const PrefabNode& root() const { return root_; }
  PrefabNode& root() { return root_; }
  const std::string& path() const { return path_; }

  // The template of a live object's hierarchy as it is now.
  static Prefab FromObject(const SceneObject& object);

 private:
  PrefabNode root_;
  std::string path_;
};

}  // namespace ff

// Taking trees from a pool and giving them back.
#include "platform/core/PrefabPool.h"

#include <utility>

#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace ff {

PrefabPool::PrefabPool(Scene& scene, std::shared_ptr<const Prefab> prefab)
    : scene_(scene), prefab_(std::move(prefab)) {}

PrefabPool::~PrefabPool() { scene_.ForgetPool(*this); }

namespace {
std::size_t Objects(const PrefabNode& node) {
  std::size_t n = 1;
  for (const PrefabNode& child : node.children) n += Objects(child);
  return n;
}
}  // namespace

void PrefabPool::Fill(std::size_t count) {
  // Every place gets room for a whole tree now, so a tree coming back later allocates nothing.
  if (idle_.size() < count) {
    const std::size_t objects = Objects(prefab_->root());
    idle_.resize(count);
    for (auto& slot : idle_) slot.reserve(objects);
  }
  while (idleCount_ < count) {
    std::vector<std::unique_ptr<SceneObject>>& slot = idle_[idleCount_++];
    slot.clear();
    scene_.BuildIdle(prefab_->root(), slot);
  }
}

SceneObject& PrefabPool::Take(SceneObject* parent) { return Take(nullptr, nullptr, parent); }

SceneObject& PrefabPool::Take(const Vec3& position, const Quat& rotation, SceneObject* parent) {
  return Take(&position, &rotation, parent);
}

SceneObject& PrefabPool::Take(const Vec3* position, const Quat* rotation, SceneObject* parent) {
  if (idleCount_ == 0) {
    return position != nullptr ? scene_.Instantiate(*prefab_, *position, *rotation, parent)
                               : scene_.Instantiate(*prefab_, parent);
  }
  return scene_.Reuse(idle_[--idleCount_], *prefab_, position, rotation, parent);
}

void PrefabPool::HandBack(SceneObject& object, float delay) { scene_.HandBack(object, delay, *this); }

bool PrefabPool::Fits(const SceneObject& object) const { return scene_.Fits(object, prefab_->root()); }

void PrefabPool::Receive(std::vector<std::unique_ptr<SceneObject>>& tree) {
  // A full pool keeps what it has: the tree is freed as a destroyed one would be.
  if (idleCount_ == idle_.size()) {
    tree.clear();
    return;
  }
  scene_.Renew(tree, prefab_->root());
  std::vector<std::unique_ptr<SceneObject>>& slot = idle_[idleCount_++];
  slot.clear();
  for (std::unique_ptr<SceneObject>& o : tree) slot.push_back(std::move(o));
  tree.clear();
}

}  // namespace ff

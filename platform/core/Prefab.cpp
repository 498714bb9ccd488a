// Deep copies of template trees.
#include "platform/core/Prefab.h"

#include "platform/core/SceneObject.h"

namespace ff {

// Builds template trees by recursion, from another template or from a live object, cloning every
// component it takes so that the result shares none with its source.
PrefabNode PrefabNode::Copy() const {
  PrefabNode n(name);
  n.tag = tag;
  n.active = active;
  n.position = position;
  n.rotation = rotation;
  n.scale = scale;
  for (const auto& c : components) n.components.push_back(c->Clone());
  for (const auto& child : children) n.children.push_back(child.Copy());
  return n;
}

namespace {
PrefabNode NodeOf(const SceneObject& o) {
  PrefabNode n(o.name());
  n.tag = o.tag();
  n.active = o.activeSelf();
  const Transform& t = o.transform();
  // The local pose, so the root keeps its offset from its parent, not its place in the world.
  n.position = t.localPosition();
  n.rotation = t.localRotation();
  n.scale = t.localScale();
  for (const auto& c : o.components()) {
    if (!c->isDestroyed()) n.components.push_back(c->Clone());
  }
  for (const Transform* child : t.children()) {
    // Skipping a child leaves out its whole subtree.
    if (!child->gameObject().isDestroying()) n.children.push_back(NodeOf(child->gameObject()));
  }
  return n;
}
}  // namespace

Prefab Prefab::FromObject(const SceneObject& object) { return Prefab(NodeOf(object)); }

}  // namespace ff

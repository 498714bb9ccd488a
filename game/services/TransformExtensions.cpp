// Depth-first descendant search.
#include "game/services/TransformExtensions.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace ff {

namespace {
// Walks the transforms below a parent by recursion and picks out the objects whose tag matches.
// Collect visits the whole subtree and only appends to its list, while First takes the same order
// but returns at its first hit, so its answer is the front element Collect would give.
void Collect(const Transform& parent, std::string_view tag, std::vector<SceneObject*>& out) {
  for (Transform* child : parent.children()) {
    if (child->gameObject().CompareTag(tag)) out.push_back(&child->gameObject());
    Collect(*child, tag, out);
  }
}

SceneObject* First(const Transform& parent, std::string_view tag) {
  for (Transform* child : parent.children()) {
    if (child->gameObject().CompareTag(tag)) return &child->gameObject();
    // A whole subtree is searched before the next sibling, so a match deep under child 0 wins over
    // child 1 itself.
    if (SceneObject* found = First(*child, tag)) return found;
  }
  return nullptr;
}
}  // namespace

std::vector<SceneObject*> TransformExtensions::FindObjectsWithTag(const Transform& parent, std::string_view tag) {
  std::vector<SceneObject*> out;
  Collect(parent, tag, out);
  return out;
}

void TransformExtensions::FindObjectsWithTag(const Transform& parent, std::string_view tag,
                                             std::vector<SceneObject*>& out) {
  // Collect only appends, so without this a reused list would keep the matches of the previous
  // search.
  out.clear();
  Collect(parent, tag, out);
}

SceneObject* TransformExtensions::FirstWithTag(const Transform& parent, std::string_view tag) {
  return First(parent, tag);
}

}  // namespace ff

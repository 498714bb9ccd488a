// Depth-first descendant search.
#include "game/services/TransformExtensions.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace ff {

namespace {
void Collect(const Transform& parent, std::string_view tag, std::vector<SceneObject*>& out) {
  for (Transform* child : parent.children()) {
    if (child->gameObject().CompareTag(tag)) out.push_back(&child->gameObject());
    Collect(*child, tag, out);
  }
}
}  // namespace

std::vector<SceneObject*> TransformExtensions::FindObjectsWithTag(const Transform& parent, std::string_view tag) {
  std::vector<SceneObject*> out;
  Collect(parent, tag, out);
  return out;
}

SceneObject* TransformExtensions::FirstWithTag(const Transform& parent, std::string_view tag) {
  std::vector<SceneObject*> found = FindObjectsWithTag(parent, tag);
  return found.empty() ? nullptr : found.front();
}

}  // namespace ff

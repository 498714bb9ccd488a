// Descendant search by tag: how the game finds the tagged parts of a runner or a level.
#pragma once

#include <string_view>
#include <vector>

namespace ff {

class SceneObject;
class Transform;

class TransformExtensions {
 public:
  // Every descendant of `parent` (not `parent` itself) whose tag equals `tag` exactly, active or not,
  // depth-first in child-index order: a match comes before its own matching descendants.
  static std::vector<SceneObject*> FindObjectsWithTag(const Transform& parent, std::string_view tag);
  // The same search into the caller's list (cleared first), for callers that keep one.
  static void FindObjectsWithTag(const Transform& parent, std::string_view tag, std::vector<SceneObject*>& out);
  // The first match of that search, or null: how a runner finds each of its tagged parts. It stops at
  // the first match and collects nothing.
  static SceneObject* FirstWithTag(const Transform& parent, std::string_view tag);
};

}  // namespace ff

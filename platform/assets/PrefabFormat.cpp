// Parsing of template and scene files into Prefab trees.
#include "platform/assets/PrefabFormat.h"

#include <nlohmann/json.hpp>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"

namespace ff {

using nlohmann::json;

namespace {

// Pose, tag and active flag: shared by plain nodes and template uses (as overrides).
void ReadCommon(const ContentReader& r, const json& node, const std::string& p, PrefabNode& out) {
  // A missing key leaves the value in out alone: the PrefabNode default for a plain node, the
  // template root's value for a template use.
  if (const auto it = node.find("tag"); it != node.end()) r.Decode(*it, ContentReader::Child(p, "tag"), out.tag);
  if (const auto it = node.find("active"); it != node.end()) {
    r.Decode(*it, ContentReader::Child(p, "active"), out.active);
  }
  if (const auto it = node.find("position"); it != node.end()) {
    r.Decode(*it, ContentReader::Child(p, "position"), out.position);
  }
  if (const auto it = node.find("rotation"); it != node.end()) {
    r.Decode(*it, ContentReader::Child(p, "rotation"), out.rotation);
  }
  if (const auto it = node.find("scale"); it != node.end()) {
    r.DecodeScale(*it, ContentReader::Child(p, "scale"), out.scale);
  }
}

PrefabNode ReadTemplateUse(const ContentReader& r, const json& node, const std::string& p, Resources& resources) {
  // "components" and "children" are refused here, so a use can override only the root's common
  // fields, not change what the template contains.
  r.ExpectOnlyKeys(node, p, {"prefab", "name", "tag", "active", "position", "rotation", "scale"}, "a template use");
  const std::string at = ContentReader::Child(p, "prefab");
  std::string path;
  r.Decode(node["prefab"], at, path);
  if (!Resources::IsSafePath(path)) r.Fail(at, "expected a template path inside the resources, not \"" + path + "\"");
  // Must come before Load, which treats a resource that is still being decoded as a programming
  // error and knows no place in the content. If A uses B and B uses A, A is still loading when B
  // is read, so the error points at the "prefab" field in B.
  if (resources.IsLoading<Prefab>(path)) {
    r.Fail(at, "expected a template that does not contain itself, \"" + path + "\" does");
  }
  const std::shared_ptr<const Prefab> used = resources.Load<Prefab>(path);
  // Load gives null for a missing file. A template that exists but is malformed throws its own
  // error from Load, naming that template's file.
  if (used == nullptr) r.Fail(at, "expected the path of an existing template, \"" + path + "\" is none");
  // The loaded template is const and shared through the cache, so the overrides go onto a copy.
  // They are applied after copying because they have to replace the template's values; without a
  // "name" the root's own name stays.
  PrefabNode out = used->root().Copy();
  if (const auto it = node.find("name"); it != node.end()) r.Decode(*it, ContentReader::Child(p, "name"), out.name);
  ReadCommon(r, node, p, out);
  return out;
}

// Nodes are read, copied and destroyed recursively, so a file of thousands of nested children would
// overflow the stack before any error could be raised; real content nests a handful of levels.
constexpr int MaxNodeDepth = 100;

PrefabNode ReadNodeAt(const ContentReader& r, const json& node, const std::string& p, Resources& resources,
                      const ComponentRegistry& registry, int depth) {
  // The root has depth 0, so 100 levels below it are accepted and a node at depth 101 fails,
  // before its own children are looked at.
  if (depth > MaxNodeDepth) {
    r.Fail(p, "expected at most " + std::to_string(MaxNodeDepth) + " levels of nested children");
  }
  // Comes before the key lookups, which need an object; a number or string in a node's place is
  // reported as such.
  r.ExpectObject(node, p);
  // The mere presence of "prefab" selects the form. If its value is not a string, the error is
  // about that field, not about an unknown key of a plain node.
  if (node.contains("prefab")) return ReadTemplateUse(r, node, p, resources);
  r.ExpectOnlyKeys(node, p, {"name", "tag", "active", "position", "rotation", "scale", "components", "children"},
                   "a node");
  PrefabNode out;
  const auto name = node.find("name");
  // The pointer names the absent member, so the message shows where the name has to be added.
  if (name == node.end()) r.Fail(ContentReader::Child(p, "name"), "expected a string (every node has a name)");
  r.Decode(*name, ContentReader::Child(p, "name"), out.name);
  ReadCommon(r, node, p, out);
  if (const auto it = node.find("components"); it != node.end()) {
    const std::string cp = ContentReader::Child(p, "components");
    const std::size_t n = r.ArraySize(*it, cp);
    for (std::size_t i = 0; i < n; ++i) {
      // Components keep the order of the file, and each gets its own pointer, such as
      // "/components/0" for the root's first.
      out.components.push_back(registry.Create(r, (*it)[i], ContentReader::Child(cp, i)));
    }
  }
  if (const auto it = node.find("children"); it != node.end()) {
    const std::string cp = ContentReader::Child(p, "children");
    const std::size_t n = r.ArraySize(*it, cp);
    for (std::size_t i = 0; i < n; ++i) {
      // Only this call raises the depth. The child may be a template use, so both forms can be
      // mixed in one list.
      out.children.push_back(ReadNodeAt(r, (*it)[i], ContentReader::Child(cp, i), resources, registry, depth + 1));
    }
  }
  return out;
}

}  // namespace

PrefabNode PrefabFormat::ReadNode(const ContentReader& r, const json& node, const std::string& p,
                                  Resources& resources, const ComponentRegistry& registry) {
  // Each call starts its own count at 0, so the objects of a scene don't add to each other's
  // depth.
  return ReadNodeAt(r, node, p, resources, registry, 0);
}

Prefab PrefabFormat::ParseTemplate(const ResourceFile& file) {
  const ContentReader r(file.file);
  const json doc = r.Parse(file.bytes);
  // The pointer is dereferenced unchecked: whoever fills in a ResourceFile for this format must
  // set resources, as Resources::LoadErased does.
  Resources& resources = *file.resources;
  const ComponentRegistry& registry = resources.engine().Service<ComponentRegistry>();
  return Prefab(ReadNode(r, doc, "", resources, registry), file.path);
}

std::vector<Prefab> PrefabFormat::ParseScene(const ResourceFile& file) {
  const ContentReader r(file.file);
  const json doc = r.Parse(file.bytes);
  r.ExpectObject(doc, "");
  r.ExpectOnlyKeys(doc, "", {"objects"}, "a scene");
  Resources& resources = *file.resources;
  const ComponentRegistry& registry = resources.engine().Service<ComponentRegistry>();
  std::vector<Prefab> out;
  const auto objects = doc.find("objects");
  // "objects" is required, but it may be an empty array, which yields an empty scene.
  if (objects == doc.end()) r.Fail("/objects", "expected an array of nodes");
  const std::size_t n = r.ArraySize(*objects, "/objects");
  for (std::size_t i = 0; i < n; ++i) {
    out.emplace_back(ReadNode(r, (*objects)[i], ContentReader::Child("/objects", i), resources, registry));
  }
  return out;
}

}  // namespace ff

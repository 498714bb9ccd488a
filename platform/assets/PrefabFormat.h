// The template and scene format. A node is
//   {"name", "tag" = "Untagged", "active" = true, "position" [x,y,z], "rotation" [x,y,z] Euler degrees,
//    "scale" [x,y,z] or a number, "components": [{"type": "Name", ...fields}], "children": [nodes]}
// or a use of another template, {"prefab": "Path/To/Template"} with optional name, tag, active,
// position, rotation and scale overrides. A template file holds one root node; a scene file holds
// {"objects": [nodes]}.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/ContentReader.h"
#include "platform/assets/ResourceFile.h"
#include "platform/core/Prefab.h"

namespace ff {

class ComponentRegistry;
class Resources;

class PrefabFormat {
 public:
  static Prefab ParseTemplate(const ResourceFile& file);
  static std::vector<Prefab> ParseScene(const ResourceFile& file);

  // One node and its subtree; template uses are loaded through `resources`.
  static PrefabNode ReadNode(const ContentReader& reader, const nlohmann::json& node, const std::string& pointer,
                             Resources& resources, const ComponentRegistry& registry);
};

}  // namespace ff

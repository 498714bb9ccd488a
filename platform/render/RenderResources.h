// The render module's resource kinds; a front-end registers them once on its engine's Resources.
#pragma once

#include <memory>
#include <string>

namespace ff {

class Material;
class Resources;
struct ResourceFile;

// Registers Material for ".material.json" (no-op when it is registered already).
void RegisterRenderResources(Resources& resources);

// {"color": [...], "colors": {"_Color": [...]}, "vectors": {"_Plane": [x,y,z,w]}, "floats": {...}};
// vectors take 2 to 4 numbers, the rest are zero.
std::shared_ptr<const Material> DecodeMaterial(const ResourceFile& file);

}  // namespace ff

// The render module's resource kinds, which a front-end registers once on its engine's Resources,
// and its components' data fields (mesh renderers, particle emitters, trails).
#pragma once

#include <memory>
#include <string>

namespace ff {

class ComponentRegistry;
class Material;
class Resources;
struct ResourceFile;

// Registers Material for ".material.json" (no-op when it is registered already).
void RegisterRenderResources(Resources& resources);
// Safe to call more than once.
void RegisterRenderComponents(ComponentRegistry& registry);

// {"color": [...], "colors": {"_Color": [...]}, "vectors": {"_Plane": [x,y,z,w]}, "floats": {...}};
// vectors take 2 to 4 numbers, the rest are zero.
std::shared_ptr<const Material> DecodeMaterial(const ResourceFile& file);

}  // namespace ff

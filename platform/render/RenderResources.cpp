// Material files and the registration of the render module's kinds.
#include "platform/render/RenderResources.h"

#include <nlohmann/json.hpp>

#include "platform/assets/ContentReader.h"
#include "platform/assets/ResourceFile.h"
#include "platform/assets/Resources.h"
#include "platform/render/Material.h"

namespace ff {

using nlohmann::json;

void RegisterRenderResources(Resources& resources) {
  if (resources.IsRegistered<Material>()) return;
  resources.RegisterType<Material>(".material.json", DecodeMaterial);
}

std::shared_ptr<const Material> DecodeMaterial(const ResourceFile& file) {
  const ContentReader r(file.file);
  const json doc = r.Parse(file.bytes);
  r.ExpectObject(doc, "");
  r.ExpectOnlyKeys(doc, "", {"color", "colors", "vectors", "floats"}, "a material");
  const auto slash = file.path.find_last_of('/');
  auto m = std::make_shared<Material>(slash == std::string::npos ? file.path : file.path.substr(slash + 1));

  if (const auto it = doc.find("color"); it != doc.end()) {
    Color c;
    r.Decode(*it, "/color", c);
    m->SetColor(c);
  }
  if (const auto it = doc.find("colors"); it != doc.end()) {
    r.ExpectObject(*it, "/colors");
    for (auto e = it->begin(); e != it->end(); ++e) {
      Color c;
      r.Decode(e.value(), ContentReader::Child("/colors", e.key()), c);
      m->SetColor(e.key(), c);
    }
  }
  if (const auto it = doc.find("vectors"); it != doc.end()) {
    r.ExpectObject(*it, "/vectors");
    for (auto e = it->begin(); e != it->end(); ++e) {
      const std::string p = ContentReader::Child("/vectors", e.key());
      const json& v = e.value();
      if (!v.is_array() || v.size() < 2 || v.size() > 4) r.Fail(p, "expected an array of 2 to 4 numbers");
      float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (std::size_t i = 0; i < v.size(); ++i) r.Decode(v[i], ContentReader::Child(p, i), f[i]);
      m->SetVector(e.key(), Vec4(f[0], f[1], f[2], f[3]));
    }
  }
  if (const auto it = doc.find("floats"); it != doc.end()) {
    r.ExpectObject(*it, "/floats");
    for (auto e = it->begin(); e != it->end(); ++e) {
      float f = 0.0f;
      r.Decode(e.value(), ContentReader::Child("/floats", e.key()), f);
      m->SetFloat(e.key(), f);
    }
  }
  return m;
}

}  // namespace ff

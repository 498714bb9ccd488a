// Material files, the registration of the render module's kinds and its components' data fields.
#include "platform/render/RenderResources.h"

#include <nlohmann/json.hpp>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/ContentReader.h"
#include "platform/assets/ResourceFile.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

namespace ff {

using nlohmann::json;

void RegisterRenderResources(Resources& resources) {
  if (resources.IsRegistered<Material>()) return;
  resources.RegisterType<Material>(".material.json", DecodeMaterial);
}

void RegisterRenderComponents(ComponentRegistry& registry) {
  // One name stands for the three kinds below, which are registered together; a kind added here is
  // covered by the same check.
  if (registry.Has("MeshRenderer")) return;
  registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, FieldReader& f) {
    std::string material;
    // A colour no content can mean: the renderer keeps its material's own colour unless one is given.
    const Color unset(-1.0f, -1.0f, -1.0f, -1.0f);
    Color color = unset;
    f.Read("mesh", r.mesh);
    f.Read("material", material);
    f.Read("color", color);
    const bool hasColor = !(color == unset);
    // Without a material name the renderer's material is left as it is, and the engine's Resources
    // are not looked up.
    if (!material.empty()) {
      Resources& resources = Engine::Current().Service<Resources>();
      // The loader must know the Material kind before the load below; on later renderers this call
      // returns at once.
      RegisterRenderResources(resources);
      r.SetSharedMaterial(resources.LoadRequired<Material>(material, "the material of a MeshRenderer"));
    }
    // Has to follow SetSharedMaterial, which would discard the instance that SetColor creates. A
    // renderer given a colour thus owns a material copy from the start, while one without keeps
    // using the shared material.
    if (hasColor) r.SetColor(color);
  });
  registry.Register<ParticleEmitter>("ParticleEmitter", [](ParticleEmitter& p, FieldReader& f) {
    // Private settings pass through locals that start from the emitter's current values and are
    // handed back through the setters at the end.
    bool emitting = p.emissionEnabled();
    Vec3 shapeRotation = p.shapeRotation();
    f.Read("emissionEnabled", emitting);
    f.Read("shapeRotation", shapeRotation);
    f.Read("rateOverTime", p.rateOverTime);
    f.Read("startLifetime", p.startLifetime);
    f.Read("startSpeed", p.startSpeed);
    f.Read("startSize", p.startSize);
    f.Read("startColor", p.startColor);
    f.Read("endSize", p.endSize);
    f.Read("endColor", p.endColor);
    f.Read("gravity", p.gravity);
    f.Read("spinSpeed", p.spinSpeed);
    f.Read("burst", p.burst);
    f.Read("randomColors", p.randomColors);
    f.Read("spread", p.spread);
    int style = static_cast<int>(p.style);
    f.Read("style", style);
    // Checked while still an int, before the cast to Style. A new style needs this upper limit and
    // the message raised with it.
    if (style < 0 || style > 2) f.reader().Fail("", "a ParticleEmitter's style is 0 (soft), 1 (paper) or 2 (streak)");
    p.style = static_cast<ParticleEmitter::Style>(style);
    p.SetEmissionEnabled(emitting);
    p.SetShapeRotation(shapeRotation);
  });
  registry.Register<TrailRenderer>("TrailRenderer", [](TrailRenderer& t, FieldReader& f) {
    bool emitting = t.emitting();
    f.Read("emitting", emitting);
    f.Read("time", t.time);
    f.Read("startWidth", t.startWidth);
    f.Read("endWidth", t.endWidth);
    f.Read("color", t.color);
    t.SetEmitting(emitting);
  });
}

std::shared_ptr<const Material> DecodeMaterial(const ResourceFile& file) {
  const ContentReader r(file.file);
  const json doc = r.Parse(file.bytes);
  r.ExpectObject(doc, "");
  // A new section needs its key in this list as well as a block below.
  r.ExpectOnlyKeys(doc, "", {"color", "colors", "vectors", "floats"}, "a material");
  // The material is named after the last part of its path: "walls/Brick" gives "Brick", and a path
  // without a slash is used whole.
  const auto slash = file.path.find_last_of('/');
  auto m = std::make_shared<Material>(slash == std::string::npos ? file.path : file.path.substr(slash + 1));

  // Shorthand for the main colour, stored under "_Color". It is read before "colors", so a
  // "_Color" entry there replaces it.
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
      // The upper limit also guards the loop below, which writes one element of the four-float
      // array per entry.
      if (!v.is_array() || v.size() < 2 || v.size() > 4) r.Fail(p, "expected an array of 2 to 4 numbers");
      // Starting from zeros fills in what a short array leaves out: [0, 1] becomes (0, 1, 0, 0).
      float f[4] = {0.0f, 0.0f, 0.0f, 0.0f};
      for (std::size_t i = 0; i < v.size(); ++i) r.Decode(v[i], ContentReader::Child(p, i), f[i]);
      m->SetVector(e.key(), Vec4(f[0], f[1], f[2], f[3]));
    }
  }
  // Floats live in their own map, so a name used here does not clash with a colour or vector of
  // the same name.
  if (const auto it = doc.find("floats"); it != doc.end()) {
    r.ExpectObject(*it, "/floats");
    for (auto e = it->begin(); e != it->end(); ++e) {
      float f = 0.0f;
      r.Decode(e.value(), ContentReader::Child("/floats", e.key()), f);
      m->SetFloat(e.key(), f);
    }
  }
  // Handed out as const, so holders share it unchanged and a renderer changes only its own copy.
  return m;
}

}  // namespace ff

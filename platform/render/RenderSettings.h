// The scene's look that is not tied to one object: linear fog, the two-colour sky ("_Color1" at the
// horizon, "_Color2" overhead), and one directional light with a soft rim. An engine service that the
// level's mood writes and the drawing code reads.
#pragma once

#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/render/Material.h"

namespace ff {

class RenderSettings {
 public:
  static constexpr const char* SkyBottom = "_Color1";
  static constexpr const char* SkyTop = "_Color2";

  bool fog = false;
  Color fogColor{0.75f, 0.85f, 1.0f, 1.0f};
  float fogStartDistance = 75.0f;
  float fogEndDistance = 400.0f;

  Vec3 lightDirection{-0.35f, -0.85f, 0.4f};  // the way the light travels
  Color lightColor{1.0f, 0.97f, 0.92f, 1.0f};
  float ambient = 0.5f;
  float rim = 0.35f;  // how much the silhouettes brighten against the sky

  // The sky material, made with a pale blue gradient on first use.
  Material& skybox();
  const Material& skybox() const { return const_cast<RenderSettings*>(this)->skybox(); }

 private:
  std::shared_ptr<Material> sky_;
};

}  // namespace ff

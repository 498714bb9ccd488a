// The default sky of a scene whose mood has not run yet.
#include "platform/render/RenderSettings.h"

namespace ff {

Material& RenderSettings::skybox() {
  if (!sky_) {
    sky_ = std::make_shared<Material>("Sky");
    sky_->SetColor(SkyBottom, Color(0.85f, 0.92f, 1.0f, 1.0f));
    sky_->SetColor(SkyTop, Color(0.35f, 0.6f, 0.95f, 1.0f));
  }
  return *sky_;
}

}  // namespace ff

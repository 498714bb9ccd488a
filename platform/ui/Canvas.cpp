// Canvas scale and its registration with the interface system.
#include "platform/ui/Canvas.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/ui/UiSystem.h"

namespace ff {

// Works out the canvas scale and its size in canvas units from the engine's current render size,
// and keeps the canvas registered with the UiSystem while it is enabled. Nothing is cached, so a
// resize shows in the next query.
Rect Canvas::pixelRect() const {
  const Screen& s = engine().screen();
  return Rect(0.0f, 0.0f, static_cast<float>(s.renderWidth()), static_cast<float>(s.renderHeight()));
}

float Canvas::ScaleFactorFor(Vec2 pixels, Vec2 reference, ScaleMode mode) {
  // Checked before the divisions below, which need a positive reference size.
  if (mode == ScaleMode::ConstantPixelSize || reference.x <= 0.0f || reference.y <= 0.0f) return 1.0f;
  const float w = pixels.x / reference.x;
  const float h = pixels.y / reference.y;
  float s = 1.0f;
  switch (mode) {
    case ScaleMode::MatchWidth: s = w; break;
    case ScaleMode::MatchHeight: s = h; break;
    default: s = std::min(w, h); break;
  }
  // A window minimised to nothing must not make the layout divide by zero.
  return s > 1e-6f ? s : 1e-6f;
}

float Canvas::scaleFactor() const { return ScaleFactorFor(pixelRect().size(), referenceResolution, scaleMode); }

Rect Canvas::canvasRect() const {
  const Rect px = pixelRect();
  const float s = scaleFactor();
  return Rect(0.0f, 0.0f, px.width / s, px.height / s);
}

void Canvas::OnEnable() { engine().Service<UiSystem>().Register(*this); }

void Canvas::OnDisable() {
  // FindService may return null, so disabling without a UiSystem does nothing.
  if (UiSystem* ui = engine().FindService<UiSystem>()) ui->Unregister(*this);
}

}  // namespace ff

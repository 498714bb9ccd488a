// A screen-space canvas: the root of an interface. Its pixel rectangle is the render resolution of
// the engine's Screen; its layout is authored in canvas units against a reference resolution and
// scaled to pixels by scaleFactor().
//
// Scale rule, Expand by default: the smaller of width / 1080 and height / 1920, so the whole
// reference layout always fits on the screen; on a phone taller than 9:16 that is width matching
// (the extra height becomes extra canvas units at the top and bottom), on a wide desktop window
// height matching. MatchWidth, MatchHeight and ConstantPixelSize are there for other layouts.
//
// The canvas object's Transform is driven: at the origin, unturned, scaled by the factor, so the
// Transform positions of its elements are screen pixels. A canvas is a root object.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace ff {

class Canvas : public Cloneable<Canvas, Component> {
 public:
  enum class ScaleMode : int { Expand = 0, MatchWidth = 1, MatchHeight = 2, ConstantPixelSize = 3 };

  Vec2 referenceResolution{1080.0f, 1920.0f};
  ScaleMode scaleMode = ScaleMode::Expand;
  // Canvases draw and take the pointer in this order: higher is on top; equal ones by creation.
  int sortingOrder = 0;

  // The render resolution in pixels, origin bottom-left.
  Rect pixelRect() const;
  float scaleFactor() const;
  // The canvas in its own units: (0, 0, width / scale, height / scale).
  Rect canvasRect() const;

  static float ScaleFactorFor(Vec2 pixels, Vec2 reference, ScaleMode mode);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace ff

// The page's canvas as the game sees it: how many pixels its drawing buffer gets, and where a finger
// on it lands in the game's render pixels. Plain arithmetic, so it is tested natively.
//
// The drawing buffer is never larger than the render resolution: the renderer draws the frame at the
// render resolution straight into the canvas, and the browser scales the canvas up to the
// screen. Drawing at the device's full resolution (three million pixels on a 3x phone) cost frames
// and bought nothing the render resolution had not already lost.
//
// A drag of the same physical length turns the runner by the same angle on every screen: the finger's
// travel is measured in CSS pixels (the browser's size of things on a phone, about 1/160 inch) and
// becomes RenderWidth / ReferenceCssWidth render pixels each, what a finger gets on the 390 CSS px
// wide phone in portrait. Only the press lands where the finger is on the picture; moves count from it.
#pragma once

#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace ff::app {

class WebCanvas {
 public:
  // A portrait phone 390 CSS px wide: where a drag across the screen's width spans the render width.
  static constexpr double ReferenceCssWidth = 390.0;

  WebCanvas() = default;
  // The canvas's CSS size, the device pixel ratio and the render resolution (0: not set yet).
  WebCanvas(double cssWidth, double cssHeight, double pixelRatio, int renderWidth, int renderHeight);

  // The canvas in device pixels: the screen size the engine is told.
  int deviceWidth() const { return deviceWidth_; }
  int deviceHeight() const { return deviceHeight_; }
  // The drawing buffer: the canvas's shape, holding the render frame at 1:1 (or the device size where
  // that is smaller).
  int bufferWidth() const { return bufferWidth_; }
  int bufferHeight() const { return bufferHeight_; }
  // Where the render frame sits in the drawing buffer (letterboxed, origin bottom-left).
  Rect Viewport() const;

  // A point in CSS pixels from the canvas's top-left, in render pixels (origin bottom-left).
  Vec2 ToRenderPixels(double cssX, double cssY) const;
  // A finger's travel in CSS pixels (x right, y down), in render pixels (y up).
  Vec2 DragToRenderPixels(double cssDx, double cssDy) const;

 private:
  double cssWidth_ = 1.0, cssHeight_ = 1.0;
  int renderWidth_ = 1, renderHeight_ = 1;
  int deviceWidth_ = 1, deviceHeight_ = 1;
  int bufferWidth_ = 1, bufferHeight_ = 1;
};

}  // namespace ff::app

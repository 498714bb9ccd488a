#include "app/WebCanvas.h"

#include <algorithm>
#include <cmath>

namespace ff::app {

WebCanvas::WebCanvas(double cssWidth, double cssHeight, double pixelRatio, int renderWidth, int renderHeight)
    : cssWidth_(std::max(1.0, cssWidth)), cssHeight_(std::max(1.0, cssHeight)) {
  const double ratio = std::isfinite(pixelRatio) && pixelRatio > 0.0 ? pixelRatio : 1.0;
  deviceWidth_ = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
  deviceHeight_ = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
  // Before the game has chosen a render resolution, the screen is it.
  renderWidth_ = renderWidth > 0 ? renderWidth : deviceWidth_;
  renderHeight_ = renderHeight > 0 ? renderHeight : deviceHeight_;
  // The buffer keeps the canvas's shape and shrinks by how much the letterboxed frame would be
  // scaled up to fill the device's pixels, and further where black bars would make it more pixels
  // than the frame has (a portrait frame on a landscape screen).
  const double dw = deviceWidth_, dh = deviceHeight_, rw = renderWidth_, rh = renderHeight_;
  const double shrink = std::min({1.0, 1.0 / std::min(dw / rw, dh / rh), std::sqrt(rw * rh / (dw * dh))});
  if (shrink < 1.0) {
    bufferWidth_ = std::max(1, static_cast<int>(std::lround(dw * shrink)));
    bufferHeight_ = std::max(1, static_cast<int>(std::lround(dh * shrink)));
  } else {
    bufferWidth_ = deviceWidth_;
    bufferHeight_ = deviceHeight_;
  }
}

Rect WebCanvas::Viewport() const {
  const float rw = static_cast<float>(renderWidth_), rh = static_cast<float>(renderHeight_);
  const float bw = static_cast<float>(bufferWidth_), bh = static_cast<float>(bufferHeight_);
  const float scale = std::min(bw / rw, bh / rh);
  const float w = rw * scale, h = rh * scale;
  return Rect((bw - w) / 2.0f, (bh - h) / 2.0f, w, h);
}

Vec2 WebCanvas::ToRenderPixels(double cssX, double cssY) const {
  const float px = static_cast<float>(cssX / cssWidth_ * bufferWidth_);
  const float py = static_cast<float>(bufferHeight_ - cssY / cssHeight_ * bufferHeight_);
  const Rect v = Viewport();
  return Vec2((px - v.x) / std::max(v.width, 1.0f) * static_cast<float>(renderWidth_),
              (py - v.y) / std::max(v.height, 1.0f) * static_cast<float>(renderHeight_));
}

Vec2 WebCanvas::DragToRenderPixels(double cssDx, double cssDy) const {
  const double perCssPixel = renderWidth_ / ReferenceCssWidth;
  return Vec2(static_cast<float>(cssDx * perCssPixel), static_cast<float>(-cssDy * perCssPixel));
}

}  // namespace ff::app

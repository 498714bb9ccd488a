// What the front-end reports about the display, and the display settings the game asks for.
#pragma once

#include "platform/math/Rect.h"

namespace ff {

class Screen {
 public:
  int width() const { return width_; }
  int height() const { return height_; }
  Rect safeArea() const { return safeArea_; }
  bool isMobilePlatform() const { return mobile_; }
  float dpi() const { return dpi_; }

  // The resolution the frame is rendered at (the window scales it); the screen size until set.
  int renderWidth() const { return renderWidth_ > 0 ? renderWidth_ : width_; }
  int renderHeight() const { return renderHeight_ > 0 ? renderHeight_ : height_; }
  void SetResolution(int w, int h) {
    renderWidth_ = w;
    renderHeight_ = h;
  }
  int targetFrameRate() const { return targetFrameRate_; }
  void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  int vSyncCount() const { return vSyncCount_; }
  void SetVSyncCount(int n) { vSyncCount_ = n; }

  // Front-end: the window or canvas size in pixels and the part of it not covered by notches.
  void SetSize(int w, int h) {
    width_ = w;
    height_ = h;
    safeArea_ = Rect(0.0f, 0.0f, static_cast<float>(w), static_cast<float>(h));
  }
  void SetSafeArea(Rect r) { safeArea_ = r; }
  void SetMobilePlatform(bool mobile) { mobile_ = mobile; }
  void SetDpi(float dpi) { dpi_ = dpi; }

 private:
  int width_ = 1080;
  int height_ = 1920;
  Rect safeArea_{0.0f, 0.0f, 1080.0f, 1920.0f};
  bool mobile_ = false;
  float dpi_ = 160.0f;
  int renderWidth_ = 0;
  int renderHeight_ = 0;
  int targetFrameRate_ = -1;
  int vSyncCount_ = 1;
};

}  // namespace ff

// An OpenGL ES 3.0 context without a window (EGL on Mesa's surfaceless platform, software rendered
// where there is no GPU), so the drawing code can be tested and measured on a machine with no display.
// The frame goes to the renderer's own offscreen target, so no surface is needed. Desktop only.
#pragma once

#include <string>

namespace ff {

class OffscreenContext {
 public:
  OffscreenContext();
  ~OffscreenContext();
  OffscreenContext(const OffscreenContext&) = delete;
  OffscreenContext& operator=(const OffscreenContext&) = delete;

  // False when no context could be made; error() says why.
  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // The driver's renderer string ("llvmpipe …" under Mesa's software renderer).
  std::string renderer() const;

 private:
  void* display_ = nullptr;
  void* context_ = nullptr;
  bool ok_ = false;
  std::string error_;
};

}  // namespace ff

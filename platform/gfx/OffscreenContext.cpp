// EGL set-up for a surfaceless ES 3.0 context.
#include "platform/gfx/OffscreenContext.h"

#include "platform/gfx/GlHeaders.h"

#ifdef __EMSCRIPTEN__

namespace ff {

// The page owns the only context there is: the canvas's.
OffscreenContext::OffscreenContext() : display_(nullptr), context_(nullptr) {
  // ok_ keeps its false default here, so callers see a failed context with this text as the
  // reason.
  error_ = "the web build draws only into its canvas";
  // Naming the two handles counts as a use, which quiets compilers that report unused private
  // fields.
  static_cast<void>(display_);
  static_cast<void>(context_);
}
OffscreenContext::~OffscreenContext() = default;
std::string OffscreenContext::renderer() const { return {}; }

}  // namespace ff

#else

#include <cstring>

#include <EGL/egl.h>
#include <EGL/eglext.h>

namespace ff {

namespace {
// Prefers Mesa's surfaceless platform, which needs no window system, and falls back to the default
// display when the extension, its entry point or the display itself is unavailable.
EGLDisplay OpenDisplay() {
  // Asked without a display, EGL reports its client extensions, or null where it does not support
  // that query.
  const char* ext = eglQueryString(EGL_NO_DISPLAY, EGL_EXTENSIONS);
  if (ext != nullptr && std::strstr(ext, "EGL_MESA_platform_surfaceless") != nullptr) {
    auto getPlatformDisplay =
        reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
    if (getPlatformDisplay != nullptr) {
      EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
      if (d != EGL_NO_DISPLAY) return d;
    }
  }
  return eglGetDisplay(EGL_DEFAULT_DISPLAY);
}
}  // namespace

// Stores each handle as soon as it is usable, so after an early return the destructor releases
// just what exists; ok_ turns true only after the last step.
OffscreenContext::OffscreenContext() {
  EGLDisplay display = OpenDisplay();
  if (display == EGL_NO_DISPLAY || eglInitialize(display, nullptr, nullptr) == EGL_FALSE) {
    error_ = "no EGL display";
    return;
  }
  display_ = display;
  eglBindAPI(EGL_OPENGL_ES_API);
  const EGLint configAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // EGL can report success with zero matches, so the count is tested as well.
  if (eglChooseConfig(display, configAttribs, &config, 1, &count) == EGL_FALSE || count == 0) {
    const EGLint anyAttribs[] = {EGL_RENDERABLE_TYPE, EGL_OPENGL_ES3_BIT, EGL_NONE};
    if (eglChooseConfig(display, anyAttribs, &config, 1, &count) == EGL_FALSE || count == 0) {
      error_ = "no EGL configuration for OpenGL ES 3";
      return;
    }
  }
  const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 0, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, contextAttribs);
  if (context == EGL_NO_CONTEXT) {
    error_ = "no OpenGL ES 3.0 context";
    return;
  }
  context_ = context;
  if (eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, context) == EGL_FALSE) {
    error_ = "the context cannot be made current without a surface";
    return;
  }
  ok_ = true;
}

OffscreenContext::~OffscreenContext() {
  if (display_ == nullptr) return;
  auto display = static_cast<EGLDisplay>(display_);
  // A context that is still current would only be marked for deletion, so it is released first.
  eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (context_ != nullptr) eglDestroyContext(display, static_cast<EGLContext>(context_));
  eglTerminate(display);
}

std::string OffscreenContext::renderer() const {
  // glGetString needs a current context, and without ok_ none was made current here.
  if (!ok_) return {};
  const auto* s = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  return s != nullptr ? s : "";
}

}  // namespace ff

#endif  // __EMSCRIPTEN__

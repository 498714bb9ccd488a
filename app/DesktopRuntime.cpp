// The GLFW window, its input and its frame loop; the only file that includes GLFW.
#include "app/DesktopRuntime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <memory>
#include <thread>

#include "app/GameRuntime.h"
#include "app/HeadlessRuntime.h"
#include "game/presentation/CourseLook.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/openal/OpenAlMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/GlRenderer.h"
#include "platform/gfx/PngWriter.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiSystem.h"

#ifndef __EMSCRIPTEN__
#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>
#endif

namespace ff::app {

#ifndef __EMSCRIPTEN__
namespace {
constexpr double FrameDelta = 1.0 / 60.0;
// A phone held upright: 9 by 16, small enough for a laptop screen.
constexpr int WindowWidth = 405;
constexpr int WindowHeight = 720;
// The screen the game is told about when it renders for a screenshot: 720 x 1280 after GameManager.
constexpr int ShotScreenWidth = 1080;
constexpr int ShotScreenHeight = 1920;
// Names a second PNG for the same moment with every canvas switched off, so a test can tell exactly
// which pixels the interface drew.
constexpr const char* WorldOnlyShotVariable = "FF_SCREENSHOT_WORLD_ONLY";

struct GlfwSession {
  bool ok = false;
  GlfwSession() { ok = glfwInit() == GLFW_TRUE; }
  ~GlfwSession() {
    if (ok) glfwTerminate();
  }
};

GLFWwindow* OpenWindow(int width, int height, bool visible) {
  glfwDefaultWindowHints();
  glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
  glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
  glfwWindowHint(GLFW_VISIBLE, visible ? GLFW_TRUE : GLFW_FALSE);
  // The frame is drawn into the renderer's own target and only its colour is copied to the window,
  // so the window needs no depth or stencil buffer (a 720 x 1280 window saves 3.5 MB of it).
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  GLFWwindow* w = glfwCreateWindow(width, height, "Featherfall", nullptr, nullptr);
  if (w == nullptr) {
    // Some X servers offer ES contexts only through EGL.
    glfwWindowHint(GLFW_CONTEXT_CREATION_API, GLFW_EGL_CONTEXT_API);
    w = glfwCreateWindow(width, height, "Featherfall", nullptr, nullptr);
  }
  if (w != nullptr) glfwMakeContextCurrent(w);
  return w;
}

void UseOpenAl(Engine& engine) {
  try {
    AudioOutput::Of(engine).UseMixer(std::make_unique<OpenAlMixer>());
  } catch (const std::exception& e) {
    std::cerr << "featherfall: no sound device (" << e.what() << "); playing silently\n";
  }
}

// The headless run's platform with the window's devices: sound (not for a screenshot) and the
// renderer's look of the game.
GameRuntime::Platform DesktopPlatform(const Options& options, bool sound) {
  GameRuntime::Platform platform = NativePlatform(options);
  platform.installServices = [native = platform.installServices, sound](Engine& engine) {
    native(engine);
    if (sound) UseOpenAl(engine);
    InstallRenderer(engine);
  };
  return platform;
}

Key KeyFor(int glfwKey) {
  if (glfwKey >= GLFW_KEY_A && glfwKey <= GLFW_KEY_Z) return static_cast<Key>('A' + (glfwKey - GLFW_KEY_A));
  if (glfwKey >= GLFW_KEY_0 && glfwKey <= GLFW_KEY_9) return static_cast<Key>('0' + (glfwKey - GLFW_KEY_0));
  switch (glfwKey) {
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER: return Key::Enter;
    case GLFW_KEY_LEFT: return Key::LeftArrow;
    case GLFW_KEY_RIGHT: return Key::RightArrow;
    case GLFW_KEY_UP: return Key::UpArrow;
    case GLFW_KEY_DOWN: return Key::DownArrow;
    default: return Key::None;
  }
}

// What the window's callbacks reach.
struct WindowState {
  Engine* engine = nullptr;
  GlRenderer* renderer = nullptr;
  bool focused = true;
  bool mouseDown = false;
};

// A window point (pixels from the top-left, in screen coordinates) in render pixels, origin bottom-left.
Vec2 ToRenderPixels(GLFWwindow* window, const WindowState& s, double x, double y) {
  int ww = 0, wh = 0, fw = 0, fh = 0;
  glfwGetWindowSize(window, &ww, &wh);
  glfwGetFramebufferSize(window, &fw, &fh);
  const float sx = ww > 0 ? static_cast<float>(fw) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(fh) / static_cast<float>(wh) : 1.0f;
  const Rect v = s.renderer->Viewport(fw, fh);
  const float px = static_cast<float>(x) * sx, py = static_cast<float>(fh) - static_cast<float>(y) * sy;
  const Screen& screen = s.engine->screen();
  return Vec2((px - v.x) / std::max(v.width, 1.0f) * static_cast<float>(screen.renderWidth()),
              (py - v.y) / std::max(v.height, 1.0f) * static_cast<float>(screen.renderHeight()));
}

void InstallCallbacks(GLFWwindow* window, WindowState& state) {
  glfwSetWindowUserPointer(window, &state);
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int) {
    auto& s = *static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    if (action != GLFW_PRESS) return;
    if (key == GLFW_KEY_ESCAPE) {
      glfwSetWindowShouldClose(w, GLFW_TRUE);
      return;
    }
    const Key k = KeyFor(key);
    if (k != Key::None) s.engine->input().KeyDown(k);
  });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int) {
    auto& s = *static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    if (button != GLFW_MOUSE_BUTTON_LEFT) return;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(w, &x, &y);
    const Vec2 p = ToRenderPixels(w, s, x, y);
    if (action == GLFW_PRESS) {
      s.mouseDown = true;
      s.engine->input().PointerDown(p);
    } else if (action == GLFW_RELEASE && s.mouseDown) {
      s.mouseDown = false;
      s.engine->input().PointerUp(p);
    }
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    auto& s = *static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    if (s.mouseDown) s.engine->input().PointerMove(ToRenderPixels(w, s, x, y));
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    auto& s = *static_cast<WindowState*>(glfwGetWindowUserPointer(w));
    s.focused = focused == GLFW_TRUE;
    // A finger lifted by leaving the window must not stay down until the player comes back.
    if (!s.focused && s.mouseDown) {
      s.mouseDown = false;
      s.engine->input().PointerUp(s.engine->input().FedPosition());
    }
  });
}

}  // namespace
#endif  // __EMSCRIPTEN__

void InstallRenderer(Engine& engine) { CourseLook::Install(engine.Service<RenderSystem>()); }

#ifdef __EMSCRIPTEN__

// The page is the web build's window: it has its own main loop and no screenshots.
int RunScreenshot(const Options&) {
  std::cerr << "featherfall: the web build takes no screenshots\n";
  return 1;
}
int RunDesktop(const Options& options) { return RunHeadless(options); }

#else

int RunScreenshot(const Options& options) {
  if (options.screenshotFile.empty() || !options.screenshotAt) {
    std::cerr << "featherfall: --screenshot needs a file and --at T\n";
    return 2;
  }
  GlfwSession glfw;
  GLFWwindow* window = glfw.ok ? OpenWindow(WindowWidth, WindowHeight, false) : nullptr;
  if (window == nullptr) {
    std::cerr << "featherfall: no display with OpenGL ES 3.0 found; cannot take a screenshot\n";
    return 1;
  }
  int code = 0;
  try {
    GameRuntime runtime(options, NativePlayers(options));
    Engine& engine = runtime.engine();
    engine.screen().SetSize(ShotScreenWidth, ShotScreenHeight);
    runtime.Init(DesktopPlatform(options, false));
    GlRenderer renderer(engine);
    const double at = *options.screenshotAt;
    // Game time stands still while the game pauses itself; real time bounds the wait all the same.
    const double realLimit = at * 10.0 + 60.0;
    while (engine.time().Now() + 1e-9 < at && engine.time().RealNow() < realLimit) runtime.Frame(FrameDelta);
    auto write = [&](const std::string& file) {
      renderer.DrawFrame(engine.screen().renderWidth(), engine.screen().renderHeight());
      int w = 0, h = 0;
      const std::vector<std::uint8_t> pixels = renderer.ReadPixels(w, h);
      if (PngWriter::WriteBottomUp(file, w, h, pixels)) return true;
      std::cerr << "featherfall: cannot write " << file << '\n';
      return false;
    };
    if (!write(options.screenshotFile)) code = 1;
    if (const char* worldOnly = std::getenv(WorldOnlyShotVariable); code == 0 && worldOnly != nullptr && *worldOnly != '\0') {
      for (SceneObject* root : engine.scene().RootObjects()) {
        for (Canvas* canvas : root->GetComponentsInChildren<Canvas>(true)) canvas->SetEnabled(false);
      }
      engine.Service<UiSystem>().Layout();
      if (!write(worldOnly)) code = 1;
    }
  } catch (const std::exception& e) {
    std::cerr << "featherfall: " << e.what() << '\n';
    code = 1;
  }
  glfwDestroyWindow(window);
  return code;
}

int RunDesktop(const Options& options) {
  if (!options.screenshotFile.empty()) return RunScreenshot(options);
  GlfwSession glfw;
  GLFWwindow* window = glfw.ok ? OpenWindow(WindowWidth, WindowHeight, true) : nullptr;
  if (window == nullptr) {
    std::cerr << "featherfall: no display found; playing headless with the autopilot\n";
    Options headless = options;
    headless.headless = true;
    headless.autoplay = true;
    return RunHeadless(headless);
  }
  int code = 0;
  try {
    GameRuntime runtime(options, NativePlayers(options));
    Engine& engine = runtime.engine();
    int fw = 0, fh = 0;
    glfwGetFramebufferSize(window, &fw, &fh);
    engine.screen().SetSize(fw, fh);
    runtime.Init(DesktopPlatform(options, true));
    GlRenderer renderer(engine);
    WindowState state;
    state.engine = &engine;
    state.renderer = &renderer;
    InstallCallbacks(window, state);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (glfwWindowShouldClose(window) == GLFW_FALSE) {
      glfwPollEvents();
      const auto now = Clock::now();
      const double real = std::chrono::duration<double>(now - last).count();
      last = now;
      glfwGetFramebufferSize(window, &fw, &fh);
      if (fw > 0 && fh > 0 && (fw != engine.screen().width() || fh != engine.screen().height())) {
        engine.screen().SetSize(fw, fh);
      }
      // In the background the game stands still, as a phone's game does when another app comes up.
      if (state.focused) {
        runtime.RealFrame(real);
        if (options.seconds && engine.time().Now() >= *options.seconds) glfwSetWindowShouldClose(window, GLFW_TRUE);
      }
      renderer.DrawFrame(fw, fh);
      glfwSwapBuffers(window);
      // The game asks for 60 frames a second with vertical sync off: the loop keeps that pace.
      const int fps = engine.screen().targetFrameRate() > 0 ? engine.screen().targetFrameRate() : 60;
      std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps)));
    }
    runtime.Cleanup();
  } catch (const std::exception& e) {
    std::cerr << "featherfall: " << e.what() << '\n';
    code = 1;
  }
  glfwDestroyWindow(window);
  return code;
}

#endif  // __EMSCRIPTEN__

}  // namespace ff::app

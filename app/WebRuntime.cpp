// The page's canvas, its touch, mouse, key and visibility events, and the browser-driven frame loop;
// the only file of the web build that includes Emscripten's headers.
#include "app/WebRuntime.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/DesktopRuntime.h"
#include "app/GameRuntime.h"
#include "app/SessionResults.h"
#include "app/WebCanvas.h"
#include "app/WebHaptics.h"
#include "app/WebHost.h"
#include "game/flow/SceneManager.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "game/ui/UIState.h"
#include "platform/ads/RewardedAds.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioResources.h"
#include "platform/audio/openal/OpenAlMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TextSink.h"
#include "platform/gfx/GlRenderer.h"
#include "platform/store/StoreFactory.h"
#include "platform/store/web/LocalStorageStore.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiResources.h"
#include "tools/sfx/SoundSet.h"
#include "tools/sprites/SpriteSet.h"

// The page side (app/WebRuntime.js).
extern "C" {
void ff_web_resume_audio();
void ff_web_suspend_audio();
void ff_web_ready();
void ff_web_mark(const char* phase);
int ff_web_turned();
void ff_web_renderer_name(char* out, int size);
void ff_web_fail(const char* message);
}

namespace ff::app {

namespace {

constexpr const char* Canvas = "#canvas";
// Where WebGame.cmake mounts the packed data.
constexpr const char* ResourcesRoot = "/resources";
constexpr const char* FontPath = "/fonts/interface.ttf";
// rAF comes 60, 90 or 120 times a second; the game asks for 60, so a callback that comes more than
// this much before the next frame is due is skipped. The slack absorbs a 60 Hz display's jitter.
constexpr double FrameSlackMs = 2.0;

// Everything the page's callbacks reach. It lives for the page's lifetime: the browser owns the loop.
struct WebGame {
  std::unique_ptr<GameRuntime> runtime;
  Engine* engine = nullptr;  // the runtime's
  std::unique_ptr<GlRenderer> renderer;
  std::unique_ptr<WebHost> host;
  LocalStorageStore* record = nullptr;
  EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = 0;
  WebCanvas canvas;
  int canvasWidth = 0, canvasHeight = 0;  // the drawing buffer (at most the render resolution)
  int deviceWidth = 0, deviceHeight = 0;  // the canvas in device pixels: the engine's screen size
  double nextFrameMs = -1.0;  // when the next frame of the game's frame rate is due
  double lastTickMs = -1.0;
  bool visible = true;  // the page is shown
  bool upright = true;  // not a phone on its side (the page shows its turn screen then)
  bool audioUnlocked = false;
  bool soundOn = false;  // what the sound contexts were last told
  bool soundInstalled = false;  // the OpenAL mixer (made once the level map is up)
  bool announcedReady = false;
  int framesToReady = 0;  // frames run before the level map was up
  // The sound clips still to be made, one a frame once the level map is up: no sound can play
  // before the page's first gesture anyway, and the map comes up sooner without them. Until its
  // samples come, a clip plays as silence.
  std::vector<std::pair<std::size_t, std::shared_ptr<AudioClip>>> pendingSounds;
  double soundsMs = 0.0;  // time spent making them
  // The sprites, drawn when first drawn on screen; those the level map did not show, one a frame
  // once it is up.
  std::vector<std::shared_ptr<const Sprite>> pendingSprites;
  double spritesMs = 0.0;  // time spent drawing them
  int spritesBeforeMap = 0;
  bool spritesAnnounced = false;
  bool started = false;  // the scene is set up (on a phone on its side, only once it is upright)
  bool failed = false;
  // The finger: a touch identifier, or the mouse (MouseFinger), or none.
  static constexpr long NoFinger = -2, MouseFinger = -1;
  long finger = NoFinger;
  // Where the finger went down, on the canvas (CSS pixels) and in the game (render pixels): moves
  // count from there at the same scale on every screen (WebCanvas).
  double downCssX = 0.0, downCssY = 0.0;
  Vec2 downAt;
};

WebGame* game = nullptr;

// The page shows the message and logs it as an error; the loop stops for good.
void Fail(const std::string& message) {
  ff_web_fail(message.c_str());
  if (game != nullptr) game->failed = true;
  emscripten_cancel_main_loop();
}

// The canvas fills the window; its drawing buffer holds the render frame at 1:1 and the browser
// scales it to the screen (WebCanvas). The engine is told the screen's size in device pixels.
void FitCanvas(WebGame& g) {
  double w = 0.0, h = 0.0;
  emscripten_get_element_css_size(Canvas, &w, &h);
  if (w < 1.0 || h < 1.0) return;
  const Screen& screen = g.engine->screen();
  const bool chosen = screen.renderWidth() != screen.width() || screen.renderHeight() != screen.height();
  g.canvas = WebCanvas(w, h, emscripten_get_device_pixel_ratio(), chosen ? screen.renderWidth() : 0,
                       chosen ? screen.renderHeight() : 0);
  if (g.canvas.deviceWidth() != g.deviceWidth || g.canvas.deviceHeight() != g.deviceHeight) {
    g.deviceWidth = g.canvas.deviceWidth();
    g.deviceHeight = g.canvas.deviceHeight();
    g.engine->screen().SetSize(g.deviceWidth, g.deviceHeight);
  }
  if (g.canvas.bufferWidth() == g.canvasWidth && g.canvas.bufferHeight() == g.canvasHeight) return;
  emscripten_set_canvas_element_size(Canvas, g.canvas.bufferWidth(), g.canvas.bufferHeight());
  g.canvasWidth = g.canvas.bufferWidth();
  g.canvasHeight = g.canvas.bufferHeight();
}

// Positions are CSS pixels from the canvas's top-left.
void FingerDown(WebGame& g, long id, double x, double y) {
  if (g.finger != WebGame::NoFinger) return;
  g.finger = id;
  g.downCssX = x;
  g.downCssY = y;
  g.downAt = g.canvas.ToRenderPixels(x, y);
  g.engine->input().PointerDown(g.downAt);
}
Vec2 FingerAt(const WebGame& g, double x, double y) {
  return g.downAt + g.canvas.DragToRenderPixels(x - g.downCssX, y - g.downCssY);
}
void FingerMove(WebGame& g, long id, double x, double y) {
  if (g.finger == id) g.engine->input().PointerMove(FingerAt(g, x, y));
}
void FingerUp(WebGame& g, long id, std::optional<std::pair<double, double>> at) {
  if (g.finger != id) return;
  g.finger = WebGame::NoFinger;
  g.engine->input().PointerUp(at ? FingerAt(g, at->first, at->second) : g.engine->input().FedPosition());
}

// Sound plays once a gesture has unlocked it, while the page is seen, unless the host muted the game
// or a rewarded ad is running.
void ApplySound(WebGame& g) {
  const bool on = g.audioUnlocked && g.visible && g.upright && !(g.host && g.host->HoldsSound());
  if (on == g.soundOn) return;
  g.soundOn = on;
  if (on) {
    ff_web_resume_audio();
  } else {
    ff_web_suspend_audio();
  }
}

// Browsers start every AudioContext suspended and resume one only inside a user's gesture.
void UnlockAudio(WebGame& g) {
  if (g.audioUnlocked) return;
  g.audioUnlocked = true;
  ApplySound(g);
}

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void*) {
  if (game == nullptr || game->failed) return EM_FALSE;
  WebGame& g = *game;
  for (int i = 0; i < e->numTouches; ++i) {
    const EmscriptenTouchPoint& t = e->touches[i];
    if (!t.isChanged) continue;
    const double x = static_cast<double>(t.targetX), y = static_cast<double>(t.targetY);
    switch (type) {
      case EMSCRIPTEN_EVENT_TOUCHSTART: FingerDown(g, t.identifier, x, y); break;
      case EMSCRIPTEN_EVENT_TOUCHMOVE: FingerMove(g, t.identifier, x, y); break;
      case EMSCRIPTEN_EVENT_TOUCHEND: FingerUp(g, t.identifier, std::make_pair(x, y)); break;
      default: FingerUp(g, t.identifier, std::nullopt); break;  // cancelled: the position means nothing
    }
  }
  // touchend is the gesture that may resume audio; touchstart is not one in every browser.
  if (type == EMSCRIPTEN_EVENT_TOUCHEND) UnlockAudio(g);
  // Taken: no scrolling, no zoom, no mouse events made up from the touch.
  return EM_TRUE;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void*) {
  if (game == nullptr || game->failed || e->button != 0) return EM_FALSE;
  WebGame& g = *game;
  const double x = static_cast<double>(e->targetX), y = static_cast<double>(e->targetY);
  if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) {
    UnlockAudio(g);
    FingerDown(g, WebGame::MouseFinger, x, y);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
    FingerMove(g, WebGame::MouseFinger, x, y);
  } else if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
    FingerUp(g, WebGame::MouseFinger, std::make_pair(x, y));
  }
  return EM_TRUE;
}

// A button released outside the canvas still lifts the finger.
EM_BOOL OnWindowMouseUp(int, const EmscriptenMouseEvent* e, void*) {
  if (game != nullptr && e->button == 0) FingerUp(*game, WebGame::MouseFinger, std::nullopt);
  return EM_FALSE;
}

Key KeyFor(const EmscriptenKeyboardEvent& e) {
  const std::string code = e.code;
  if (code.size() == 4 && code.compare(0, 3, "Key") == 0) return static_cast<Key>(code[3]);
  if (code.size() == 6 && code.compare(0, 5, "Digit") == 0) return static_cast<Key>(code[5]);
  if (code == "Space") return Key::Space;
  if (code == "Enter") return Key::Enter;
  if (code == "ArrowLeft") return Key::LeftArrow;
  if (code == "ArrowRight") return Key::RightArrow;
  if (code == "ArrowUp") return Key::UpArrow;
  if (code == "ArrowDown") return Key::DownArrow;
  return Key::None;
}

EM_BOOL OnKey(int, const EmscriptenKeyboardEvent* e, void*) {
  if (game == nullptr || game->failed || e->repeat) return EM_FALSE;
  UnlockAudio(*game);
  const Key k = KeyFor(*e);
  if (k != Key::None) game->engine->input().KeyDown(k);
  return EM_FALSE;
}

// A hidden page, or a phone turned on its side, stands still, as the desktop window does out of
// focus: no game time passes, the finger comes off the screen and the sound stops until it is back.
void SetShown(WebGame& g, bool visible, bool upright) {
  const bool was = g.visible && g.upright;
  g.visible = visible;
  g.upright = upright;
  const bool now = visible && upright;
  if (was == now) return;
  if (!now) {
    if (g.finger != WebGame::NoFinger) FingerUp(g, g.finger, std::nullopt);
  } else {
    g.lastTickMs = -1.0;
  }
  ApplySound(g);
  if (g.host) g.host->SetVisible(now);
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void*) {
  if (game != nullptr) SetShown(*game, e->hidden == EM_FALSE, game->upright);
  return EM_FALSE;
}

bool Ready(Engine& engine) {
  const SceneManager* session = engine.scene().FindComponentWithTag<SceneManager>("SceneManager");
  const GUIManager* gui = engine.scene().FindComponentWithTag<GUIManager>("GUIManager");
  return session != nullptr && gui != nullptr && session->state == SceneState::MainMenu && session->player &&
         gui->guiActiveState == UIState::MainMenu;
}

void StartGame(WebGame& g);
void MakeNextSound(WebGame& g);
void MakeNextSprite(WebGame& g);
void InstallSound(WebGame& g);

void Tick(void*) {
  if (game == nullptr || game->failed) return;
  WebGame& g = *game;
  try {
    if (!g.started) {
      if (ff_web_turned() != 0) return;
      StartGame(g);
    }
    const double nowMs = emscripten_get_now();
    const int fps = g.engine->screen().targetFrameRate() > 0 ? g.engine->screen().targetFrameRate() : 60;
    const double period = 1000.0 / fps;
    if (g.nextFrameMs >= 0.0 && nowMs < g.nextFrameMs - FrameSlackMs) return;
    // Frames are due on a fixed beat, so a 90 Hz screen plays two callbacks of three (60 a second)
    // rather than every other one; after a stall the beat starts again from now.
    g.nextFrameMs = g.nextFrameMs >= 0.0 && nowMs - g.nextFrameMs < period ? g.nextFrameMs + period : nowMs + period;
    SetShown(g, g.visible, ff_web_turned() == 0);
    const double real = g.lastTickMs < 0.0 ? 1.0 / fps : (nowMs - g.lastTickMs) / 1000.0;
    g.lastTickMs = nowMs;
    FitCanvas(g);
    ApplySound(g);
    // A pause the host asked for holds the game as a hidden page does.
    const bool held = g.host && g.host->paused();
    if (held && g.finger != WebGame::NoFinger) FingerUp(g, g.finger, std::nullopt);
    const bool first = g.framesToReady == 0;
    if (g.visible && g.upright && !held) {
      g.runtime->RealFrame(real);
      if (first) ff_web_mark("first frame run");
    }
    // Under the turn screen nothing is seen: no drawing either.
    if (g.upright) {
      g.renderer->DrawFrame(g.canvasWidth, g.canvasHeight);
      if (first) ff_web_mark("first frame drawn");
    }
    if (!g.announcedReady) ++g.framesToReady;
    if (!g.announcedReady && Ready(*g.engine)) {
      g.announcedReady = true;
      std::printf("featherfall: the level map came in %d frames\n", g.framesToReady);
      ff_web_ready();
      if (g.host) g.host->GameReady();
    } else if (g.announcedReady && !g.soundInstalled) {
      InstallSound(g);
    } else if (g.announcedReady) {
      MakeNextSprite(g);
      MakeNextSound(g);
    }
  } catch (const std::exception& e) {
    Fail(e.what());
  }
}

// The sounds and sprites are made here, by the build's own generators, rather than downloaded: the
// code is a few KB where the files were most of the data package.
//
// Every sprite as a deferred sprite where the interface looks for its file (Canvas/<name>): it is
// drawn when the renderer first draws it, so the level map's first frames draw what the map shows
// and nothing else; once the map is up, MakeNextSprite draws the rest (the result screens') one a
// frame, so that none is left to cost a frame in play.
void ProvideDeferredSprites(WebGame& g) {
  Resources& resources = g.engine->Service<Resources>();
  RegisterUiResources(resources);
  for (std::size_t i = 0; i < sprites::SpriteSet::Count(); ++i) {
    const std::string name = sprites::SpriteSet::Name(i);
    auto sprite = Sprite::Deferred(name, sprites::SpriteSet::Width(i), sprites::SpriteSet::Height(i), [&g, i] {
      const double started = emscripten_get_now();
      std::vector<std::uint8_t> pixels = sprites::SpriteSet::Pixels(i);
      g.spritesMs += emscripten_get_now() - started;
      if (!g.announcedReady) ++g.spritesBeforeMap;
      return pixels;
    });
    resources.Provide<Sprite>("Canvas/" + name, sprite);
    g.pendingSprites.push_back(std::move(sprite));
  }
}

void MakeNextSprite(WebGame& g) {
  while (!g.pendingSprites.empty() && g.pendingSprites.front()->made()) g.pendingSprites.erase(g.pendingSprites.begin());
  if (g.pendingSprites.empty()) {
    if (!g.spritesAnnounced) {
      g.spritesAnnounced = true;
      std::printf("featherfall: sprites made in %.0f ms, %d of %zu as the level map first drew them, the rest one a frame after it\n",
                  g.spritesMs, g.spritesBeforeMap, sprites::SpriteSet::Count());
    }
    return;
  }
  g.pendingSprites.front()->pixels();
  g.pendingSprites.erase(g.pendingSprites.begin());
}

// Every sound clip as a pending clip where the game looks for its file (Sound/SFX/<name>), so that
// loading them all at set-up finds them; MakeNextSound fills them in later.
void ProvidePendingSounds(WebGame& g) {
  Resources& resources = g.engine->Service<Resources>();
  RegisterAudioResources(resources);
  for (std::size_t i = 0; i < sfx::SoundSet::Count(); ++i) {
    const std::string path = "Sound/SFX/" + sfx::SoundSet::Name(i);
    std::shared_ptr<AudioClip> clip = AudioClip::Pending(path + ".wav", 1, sfx::SoundSet::SampleRate(i));
    resources.Provide<AudioClip>(path, clip);
    g.pendingSounds.emplace_back(i, std::move(clip));
  }
}

// The page's sound: OpenAL over Web Audio, made once the level map is up. Making its AudioContext
// is slow (75 - 150 ms in a headless browser), and nothing can be heard before the page's first
// gesture anyway. Until then the game plays through the null mixer, which holds no voice: every
// clip is still pending, and a mixer starts nothing for a clip without frames. The new context is
// told at once what the page's state says (a gesture may have come before it).
void InstallSound(WebGame& g) {
  g.soundInstalled = true;
  try {
    AudioOutput::Of(*g.engine).UseMixer(std::make_unique<OpenAlMixer>());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "featherfall: no sound (%s); playing silently\n", e.what());
    return;
  }
  if (g.soundOn) {
    ff_web_resume_audio();
  } else {
    ff_web_suspend_audio();
  }
}

void MakeNextSound(WebGame& g) {
  if (g.pendingSounds.empty()) return;
  const double started = emscripten_get_now();
  auto& [index, clip] = g.pendingSounds.front();
  clip->Supply(sfx::SoundSet::Samples(index));
  g.pendingSounds.erase(g.pendingSounds.begin());
  g.soundsMs += emscripten_get_now() - started;
  if (g.pendingSounds.empty()) {
    std::printf("featherfall: sounds made in %.0f ms, one a frame after the level map\n", g.soundsMs);
  }
}

// The page's platform for the runtime core: the packed resources and those made in memory, the
// record in localStorage, and the page's own services.
GameRuntime::Platform WebPlatform(WebGame& g) {
  GameRuntime::Platform platform;
  platform.resourceRoots = {ResourcesRoot};
  platform.installRecord = [&g](Engine& engine) -> KeyValueStore& {
    g.record = &StoreFactory::InstallBrowserRecord(engine, TextSink::StandardError());
    return *g.record;
  };
  platform.installServices = [&g](Engine& engine) {
    ProvidePendingSounds(g);
    ProvideDeferredSprites(g);
    g.host = std::make_unique<WebHost>(engine);
    InstallRenderer(engine);
    WebHaptics::InstallIfAvailable(engine);
  };
  return platform;
}

void StartGame(WebGame& g) {
  FitCanvas(g);
  g.runtime->Init(WebPlatform(g));
  ff_web_mark("scene");
  g.renderer = std::make_unique<GlRenderer>(*g.engine);
  g.renderer->DrawIntoWindow(true);
  ff_web_mark("renderer");
  g.started = true;
}

bool CreateContext(WebGame& g) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  // The renderer draws straight into the canvas (no offscreen image copied in each frame), so the
  // canvas has the depth buffer, and its own multisampling gives the edges. Not where WebGL2 runs on
  // a software rasteriser (a headless browser, a machine without a GPU driver), where every sample
  // costs CPU time that the frame does not have.
  char renderer[256] = {};
  ff_web_renderer_name(renderer, sizeof renderer);
  const bool software = GlRenderer::IsSoftwareRasteriser(renderer);
  std::printf("featherfall: drawing with %s, %s\n", renderer[0] != '\0' ? renderer : "an unnamed renderer",
              software ? "a software rasteriser: no multisampling" : "multisampled");
  attributes.antialias = software ? EM_FALSE : EM_TRUE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.alpha = EM_FALSE;
  attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
  g.context = emscripten_webgl_create_context(Canvas, &attributes);
  if (g.context <= 0) return false;
  emscripten_webgl_make_context_current(g.context);
  return true;
}

void InstallCallbacks() {
  emscripten_set_touchstart_callback(Canvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(Canvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(Canvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(Canvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_mousedown_callback(Canvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousemove_callback(Canvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(Canvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnWindowMouseUp);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, OnVisibility);
}

}  // namespace

void ReportWebFailure(const std::string& message) { Fail(message); }

std::string WebStateJson(Engine& engine, const SessionResults& results, bool persistent) {
  const SceneManager* session = engine.scene().FindComponentWithTag<SceneManager>("SceneManager");
  const GUIManager* gui = engine.scene().FindComponentWithTag<GUIManager>("GUIManager");
  const PlayerPreferences* record = engine.FindService<PlayerPreferences>();
  KeyValueStore& store = StoreFactory::Of(engine);
  nlohmann::json state;
  state["ready"] = Ready(engine);
  state["uiState"] = gui != nullptr ? UIStateName(gui->guiActiveState) : UIStateName(UIState::Preload);
  state["level"] = record != nullptr ? record->GetLevel() : store.GetInt(PlayerPreferences::LEVEL, 1);
  state["coins"] = record != nullptr ? record->GetCoins() : store.GetInt(PlayerPreferences::COIN, 0);
  state["playing"] = session != nullptr && session->state == SceneState::InGame;
  state["heading"] = nullptr;
  if (session != nullptr && session->player) {
    const float yaw = session->player->transform().eulerAngles().y;
    state["heading"] = std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f);
  }
  state["sessionsEnded"] = results.count();
  state["lastResult"] = nullptr;
  if (results.count() > 0) state["lastResult"] = results.finished().back().result;
  state["storage"] = persistent ? "localStorage" : "memory";
  state["hudCoins"] = gui != nullptr ? gui->coinCounter() : 0;
  state["time"] = engine.time().Now();
  const RewardedAds* ads = engine.FindService<RewardedAds>();
  state["ad"] = ads != nullptr && ads->showing();
  return state.dump();
}

int RunWeb(const Options& options) {
  // The page lives as long as the game: nothing here is ever torn down.
  ff_web_mark("main");
  game = new WebGame();
  WebGame& g = *game;
  setenv("FF_FONT", FontPath, 1);
  if (!CreateContext(g)) {
    Fail("this browser cannot give the game WebGL2");
    return 1;
  }
  ff_web_mark("context");
  try {
    // The page reads no script and records nothing: the autopilot (?autoplay=1) is its one player.
    GameRuntime::Players players;
    if (options.autoplay) players.computerPlayer = GameRuntime::AutopilotFor(options, nullptr);
    g.runtime = std::make_unique<GameRuntime>(options, std::move(players));
    g.engine = &g.runtime->engine();
    // On its side, the game is set up once the phone is upright (Tick): it takes its render
    // resolution from the screen's shape when it starts.
    if (ff_web_turned() == 0) StartGame(g);
  } catch (const std::exception& e) {
    Fail(e.what());
    return 1;
  }
  InstallCallbacks();
  // 0 frames a second: the browser's own frame callback paces the loop.
  emscripten_set_main_loop_arg(Tick, nullptr, 0, EM_TRUE);
  return 0;
}

}  // namespace ff::app

// The page's window.featherfall.state() parses this. The text stays valid until the next call.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ff_web_state() {
  static std::string text;
  using ff::app::game;
  if (game == nullptr || !game->runtime || !game->started) {
    text = R"({"ready":false,"uiState":"Preload","level":1,"coins":0,"playing":false,"heading":null,)"
           R"("sessionsEnded":0,"lastResult":null,"storage":"memory","hudCoins":0,"time":0,"ad":false})";
  } else {
    text = ff::app::WebStateJson(*game->engine, game->runtime->results(), game->record != nullptr && game->record->persistent());
  }
  return text.c_str();
}

// Draws one engine's frame with OpenGL ES 3.0: the sky, the render system's batches as instanced
// draws (opaque, then translucent), world labels, then the interface's draw list on top. The frame
// is drawn at the screen's render resolution into an offscreen target and scaled into the window,
// letterboxed to keep its proportions; or, where the window's own framebuffer has a depth buffer
// (the web page's canvas), straight into the letterboxed part of it, which saves the copy of every
// pixel each frame. Needs a current ES 3.0 (or WebGL2) context for its lifetime.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/gfx/GlHeaders.h"
#include "platform/math/Color.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace ff {

class Engine;
class GlProgram;
class GlyphAtlas;
class Mesh;
struct RenderInstance;
class Sprite;

class GlRenderer {
 public:
  struct Stats {
    int drawCalls = 0;  // every draw call of the frame, sky and interface included
    int worldBatches = 0;
    int instances = 0;
    long long triangles = 0;  // world triangles drawn (instances times their part's triangles)
    int farInstances = 0;     // of `instances`, those drawn with their mesh's far shape
    int uiCalls = 0;
  };

  explicit GlRenderer(Engine& engine);
  ~GlRenderer();
  GlRenderer(const GlRenderer&) = delete;
  GlRenderer& operator=(const GlRenderer&) = delete;

  // Draws the frame the engine last gathered and scales it into the default framebuffer of
  // `windowWidth` x `windowHeight` pixels.
  void DrawFrame(int windowWidth, int windowHeight);
  // The last frame at render resolution, RGBA, bottom row first; nothing (0 x 0) while drawing
  // into the window.
  std::vector<std::uint8_t> ReadPixels(int& width, int& height) const;
  // Draw into the default framebuffer itself instead of an own target: it must have a depth buffer,
  // and its antialiasing (if any) is the context's. Off by default.
  void DrawIntoWindow(bool on) { intoWindow_ = on; }
  bool drawsIntoWindow() const { return intoWindow_; }
  // True for a GL_RENDERER (or unmasked WebGL renderer) string that names a rasteriser running on
  // the CPU, where every multisample is paid for in CPU time: no multisampling there.
  static bool IsSoftwareRasteriser(std::string_view renderer);
  const Stats& stats() const { return stats_; }
  // Where the frame lands in the window (letterboxed), for mapping the mouse to render pixels.
  Rect Viewport(int windowWidth, int windowHeight) const;

 private:
  struct GpuMesh {
    GLuint vao = 0, vertices = 0, indices = 0;
    Vec3 center{0.0f};  // a sphere around every vertex, in the mesh's own space
    float radius = 0.0f;
  };
  struct UiVertex {
    float x, y, u, v, r, g, b, a;
  };

  void EnsureTarget(int width, int height);
  const GpuMesh& Upload(const Mesh& mesh);
  void DrawSky();
  void DrawWorld(int width, int height);
  void DrawInterface(int width, int height);
  void QueueQuad(GLuint texture, const Vec2 corners[4], Vec2 uvMin, Vec2 uvMax, const Color& color);
  void FlushUi();
  GLuint SpriteTexture(const std::shared_ptr<const Sprite>& sprite);

  Engine& engine_;
  std::unique_ptr<GlProgram> world_, clippedWorld_, sky_, ui_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::map<const Mesh*, GpuMesh> meshes_;
  std::map<const Sprite*, std::pair<std::shared_ptr<const Sprite>, GLuint>> sprites_;
  GLuint instanceBuffer_ = 0;
  GLuint emptyVao_ = 0;
  GLuint uiVao_ = 0, uiBuffer_ = 0;
  GLuint white_ = 0;
  GLuint framebuffer_ = 0, colorBuffer_ = 0, depthBuffer_ = 0;
  // Where the frame is drawn when the driver offers multisampling: resolved into framebuffer_
  // (same size) before it is scaled into the window or read back. 0 when there is none.
  GLuint msFramebuffer_ = 0, msColorBuffer_ = 0, msDepthBuffer_ = 0;
  int samples_ = 0;
  bool intoWindow_ = false;
  int targetWidth_ = 0, targetHeight_ = 0;
  std::vector<float> instanceData_;
  // Per batch of the frame, opaque then translucent: instances packed with the mesh, then with its
  // far shape (packed in that order), and whether any of them is mirrored.
  struct Packed {
    std::size_t near = 0, far = 0;
    bool mirrored = false;
  };
  std::vector<Packed> visible_;
  std::vector<const RenderInstance*> farInstances_;  // one batch's far copies while packing
  std::vector<UiVertex> uiVertices_;
  GLuint uiTexture_ = 0;
  Stats stats_;
};

}  // namespace ff

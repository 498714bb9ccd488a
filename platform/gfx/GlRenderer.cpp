// The ES 3.0 drawing of the world and the interface.
#include "platform/gfx/GlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/gfx/GfxShaders.h"
#include "platform/gfx/GlProgram.h"
#include "platform/gfx/GlyphAtlas.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/LabelSpacing.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/WorldLabel.h"

namespace ff {

namespace {
// Draws a frame in stages: opaque world, sky, translucent world, then labels and interface on top.
// DrawFrame chooses the target, either the window itself or an offscreen buffer that is resolved
// and scaled into it. DrawWorld first packs the visible instances of both batch lists into one
// buffer, then draws the batches in the same order, so packing and drawing must walk the lists
// alike. Interface quads collect until the texture changes. Meshes and sprites are uploaded on
// first use and cached. Depth, blend and cull settings are shared context state, so each stage
// sets what it depends on.
constexpr int FloatsPerInstance = 16 + 4 + 4 + 4;

// An inactive or dying object ends the walk for its whole subtree. An object contributes at most
// one label, the first that GetComponent finds.
void CollectLabels(SceneObject& o, std::vector<const WorldLabel*>& out) {
  if (!o.activeInHierarchy() || o.isDestroying()) return;
  if (const WorldLabel* l = o.GetComponent<WorldLabel>()) out.push_back(l);
  for (Transform* c : o.transform().children()) CollectLabels(c->gameObject(), out);
}
}  // namespace

GlRenderer::GlRenderer(Engine& engine) : engine_(engine) {
  world_ = std::make_unique<GlProgram>(gfx::WorldVertex, gfx::WorldFragment, "world");
  const auto clip = [](const char* source) {
    // GLSL ES requires the version directive to come first, so the define goes just after it. The
    // offset holds only while the sources begin with exactly that line.
    return std::string(source).insert(std::strlen("#version 300 es\n"), "#define CLIP\n");
  };
  clippedWorld_ = std::make_unique<GlProgram>(clip(gfx::WorldVertex).c_str(), clip(gfx::WorldFragment).c_str(), "clipped world");
  sky_ = std::make_unique<GlProgram>(gfx::SkyVertex, gfx::SkyFragment, "sky");
  ui_ = std::make_unique<GlProgram>(gfx::UiVertex, gfx::UiFragment, "interface");
  glGenBuffers(1, &instanceBuffer_);
  // The sky builds its triangle from gl_VertexID and needs no attributes; a vertex array of its
  // own keeps other meshes' attribute setup out of that draw.
  glGenVertexArrays(1, &emptyVao_);

  glGenVertexArrays(1, &uiVao_);
  glGenBuffers(1, &uiBuffer_);
  glBindVertexArray(uiVao_);
  // The buffer must be bound before the pointer calls, which record it in the vertex array. A
  // vertex is eight floats: position at byte 0, texture coordinates at 8, colour at 16.
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(4 * sizeof(float)));
  glBindVertexArray(0);

  // One white texel lets plain coloured rectangles use the textured shader: white times the vertex
  // colour is that colour.
  const std::uint8_t white[4] = {255, 255, 255, 255};
  glGenTextures(1, &white_);
  glBindTexture(GL_TEXTURE_2D, white_);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
}

// The GL context that made these objects must still be current here. The offscreen targets are
// made on demand, so a zero name means there is nothing to delete.
GlRenderer::~GlRenderer() {
  for (auto& [mesh, g] : meshes_) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vertices);
    glDeleteBuffers(1, &g.indices);
  }
  for (auto& [key, s] : sprites_) glDeleteTextures(1, &s.second);
  glDeleteTextures(1, &white_);
  glDeleteBuffers(1, &instanceBuffer_);
  glDeleteBuffers(1, &uiBuffer_);
  glDeleteVertexArrays(1, &uiVao_);
  glDeleteVertexArrays(1, &emptyVao_);
  if (framebuffer_ != 0) {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &colorBuffer_);
    glDeleteRenderbuffers(1, &depthBuffer_);
  }
  if (msFramebuffer_ != 0) {
    glDeleteFramebuffers(1, &msFramebuffer_);
    glDeleteRenderbuffers(1, &msColorBuffer_);
    glDeleteRenderbuffers(1, &msDepthBuffer_);
  }
}

void GlRenderer::EnsureTarget(int width, int height) {
  // Storage is made again only when the size changes; otherwise the buffers and the sample count
  // from the last call stay in use.
  if (framebuffer_ != 0 && width == targetWidth_ && height == targetHeight_) return;
  if (framebuffer_ == 0) {
    glGenFramebuffers(1, &framebuffer_);
    glGenRenderbuffers(1, &colorBuffer_);
    glGenRenderbuffers(1, &depthBuffer_);
  }
  glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer_);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer_);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer_);

  // Antialiased edges where the driver offers them (ES 3.0 and WebGL2 both can): four samples, drawn
  // into their own target and resolved with one blit, so the draw calls stay the same.
  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  // Asks for four samples or as many as the driver has; fewer than two would smooth nothing, so
  // the plain target is used then.
  samples_ = std::min(4, static_cast<int>(maxSamples));
  if (samples_ >= 2) {
    if (msFramebuffer_ == 0) {
      glGenFramebuffers(1, &msFramebuffer_);
      glGenRenderbuffers(1, &msColorBuffer_);
      glGenRenderbuffers(1, &msDepthBuffer_);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, msColorBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msDepthBuffer_);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples_, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msFramebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msColorBuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msDepthBuffer_);
    // If the driver refuses the combination, samples_ falls to 0 and DrawFrame renders straight
    // into the plain framebuffer, which was set up above in either case.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) samples_ = 0;
  } else {
    samples_ = 0;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  targetWidth_ = width;
  targetHeight_ = height;
}

// Uploads a mesh once and finds it by address afterwards, so vertices edited after the first draw
// do not reach the GPU.
const GlRenderer::GpuMesh& GlRenderer::Upload(const Mesh& mesh) {
  auto it = meshes_.find(&mesh);
  if (it != meshes_.end()) return it->second;
  GpuMesh g;
  if (!mesh.vertices.empty()) {
    Vec3 lo = mesh.vertices.front().position, hi = lo;
    for (const Mesh::Vertex& v : mesh.vertices) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    // The sphere is centred on the bounding box, with the farthest vertex as its radius. That may
    // be larger than the tightest sphere, but it holds every vertex, as culling needs.
    g.center = (lo + hi) * 0.5f;
    for (const Mesh::Vertex& v : mesh.vertices) g.radius = std::max(g.radius, glm::length(v.position - g.center));
  }
  glGenVertexArrays(1, &g.vao);
  glGenBuffers(1, &g.vertices);
  glGenBuffers(1, &g.indices);
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vertices);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Mesh::Vertex)), mesh.vertices.data(),
               GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), reinterpret_cast<void*>(0));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Mesh::Vertex), reinterpret_cast<void*>(sizeof(Vec3)));
  // The index buffer binding is part of the vertex array's state, so it must be made while g.vao
  // is bound.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.indices);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
               mesh.indices.data(), GL_STATIC_DRAW);
  // Locations 2 to 5 are the model matrix's columns and 6 to 8 the colour, shaded colour and
  // plane. A divisor of 1 advances them per instance. Their pointers are left to DrawWorld, since
  // the offset differs from draw to draw.
  for (GLuint loc = 2; loc <= 8; ++loc) {
    glEnableVertexAttribArray(loc);
    glVertexAttribDivisor(loc, 1);
  }
  glBindVertexArray(0);
  return meshes_.emplace(&mesh, g).first->second;
}

// The largest centred rectangle with the render resolution's proportions. A 1080 by 1920 frame in
// a 1920 by 1080 window scales by 0.5625 to 607.5 by 1080, starting at x = 656.25. Callers cut the
// fractions off when they turn it into pixels.
Rect GlRenderer::Viewport(int windowWidth, int windowHeight) const {
  const Screen& screen = engine_.screen();
  const float rw = static_cast<float>(screen.renderWidth()), rh = static_cast<float>(screen.renderHeight());
  const float scale = std::min(static_cast<float>(windowWidth) / rw, static_cast<float>(windowHeight) / rh);
  const float w = rw * scale, h = rh * scale;
  return Rect((static_cast<float>(windowWidth) - w) / 2.0f, (static_cast<float>(windowHeight) - h) / 2.0f, w, h);
}

bool GlRenderer::IsSoftwareRasteriser(std::string_view renderer) {
  // SwiftShader (Chromium without a GPU, also behind ANGLE), Mesa's llvmpipe and softpipe, and
  // Windows' basic display driver.
  for (const std::string_view name : {"swiftshader", "llvmpipe", "softpipe", "software", "basic render"}) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    // Finds the name anywhere in the string, ignoring ASCII case. Only the renderer's characters
    // are lowered, so the names in the list must be written in lower case.
    const auto it = std::search(renderer.begin(), renderer.end(), name.begin(), name.end(),
                                [&](char a, char b) { return lower(a) == b; });
    if (it != renderer.end()) return true;
  }
  return false;
}

void GlRenderer::DrawFrame(int windowWidth, int windowHeight) {
  stats_ = Stats{};
  // At least one pixel, so the buffers have a valid size and the aspect ratio never divides by
  // zero.
  const int width = std::max(1, engine_.screen().renderWidth());
  const int height = std::max(1, engine_.screen().renderHeight());
  if (intoWindow_) {
    // Black bars first, then the frame in its letterboxed place: the viewport scales the render
    // resolution's coordinates onto it, so nothing downstream knows the difference.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // Clearing depth obeys the depth mask, and drawing the sky or the interface turns it off.
    // Without this line the old frame's depth could survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const Rect v = Viewport(windowWidth, windowHeight);
    glViewport(static_cast<GLint>(v.x), static_cast<GLint>(v.y), static_cast<GLsizei>(v.width),
               static_cast<GLsizei>(v.height));
    DrawWorld(width, height);
    DrawInterface(width, height);
    return;
  }
  EnsureTarget(width, height);
  // Both framebuffers have the same size, so the drawing code need not know which one it fills.
  glBindFramebuffer(GL_FRAMEBUFFER, samples_ > 0 ? msFramebuffer_ : framebuffer_);
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

  DrawWorld(width, height);
  DrawInterface(width, height);

  if (samples_ > 0) {
    // A multisampled source can only be copied to an equal rectangle in ES 3.0. Hence two steps:
    // resolve at full size here, then scale from the plain framebuffer.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msFramebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer_);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  }

  // Scale into the window, black bars where its proportions differ from the phone's.
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glViewport(0, 0, windowWidth, windowHeight);
  glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
  glClear(GL_COLOR_BUFFER_BIT);
  const Rect v = Viewport(windowWidth, windowHeight);
  glBlitFramebuffer(0, 0, width, height, static_cast<GLint>(v.x), static_cast<GLint>(v.y),
                    static_cast<GLint>(v.x + v.width), static_cast<GLint>(v.y + v.height), GL_COLOR_BUFFER_BIT, GL_LINEAR);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

std::vector<std::uint8_t> GlRenderer::ReadPixels(int& width, int& height) const {
  // When frames go straight into the window no copy is kept, so the size is reported as 0 by 0
  // with an empty result.
  width = intoWindow_ ? 0 : targetWidth_;
  height = intoWindow_ ? 0 : targetHeight_;
  std::vector<std::uint8_t> out(static_cast<std::size_t>(width) * height * 4);
  if (framebuffer_ == 0 || intoWindow_) return out;
  // Reads the resolved buffer, as glReadPixels cannot read a multisampled one. GL returns the
  // bottom row first.
  glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return out;
}

void GlRenderer::DrawSky() {
  const Material& sky = engine_.Service<RenderSettings>().skybox();
  const Color b = sky.GetColor(RenderSettings::SkyBottom), t = sky.GetColor(RenderSettings::SkyTop);
  // At the far plane, behind everything opaque drawn before it: only the pixels the world left
  // empty are filled, not the whole frame under it.
  glEnable(GL_DEPTH_TEST);
  // The sky's vertices lie at depth 1, the same value the buffer is cleared to. A strict less-than
  // test would reject it everywhere.
  glDepthFunc(GL_LEQUAL);
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glUseProgram(sky_->id());
  glUniform4f(sky_->Uniform("uBottom"), b.r, b.g, b.b, b.a);
  glUniform4f(sky_->Uniform("uTop"), t.r, t.g, t.b, t.a);
  glBindVertexArray(emptyVao_);
  // Three vertices make one triangle reaching from -1 to 3 on both axes, which covers the screen
  // without a seam.
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void GlRenderer::DrawWorld(int width, int height) {
  RenderSystem* rs = engine_.FindService<RenderSystem>();
  CameraSystem* cams = engine_.FindService<CameraSystem>();
  Camera* cam = cams != nullptr ? cams->MainCamera() : nullptr;
  if (rs == nullptr || cam == nullptr) {
    // With no camera or no render system the frame is still filled with the sky, and the interface
    // is drawn over it as usual.
    DrawSky();
    return;
  }
  const RenderFrame& frame = rs->frame();
  const RenderSettings& settings = engine_.Service<RenderSettings>();

  // The camera looks along +z with y up: a left-handed view, projected as such.
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The NO form gives depths from -1 to 1, which is GL's clip range and what the plane extraction
  // below assumes.
  const Mat4 proj = glm::perspectiveLH_NO(glm::radians(cam->fieldOfView), aspect, cam->nearClipPlane, cam->farClipPlane);
  const Mat4 viewProj = proj * cam->WorldToCameraMatrix();
  const Vec3 eye = cam->transform().position();

  // Only what the camera can see: every instance's bounding sphere against the six planes of the
  // view. A software rasteriser pays for every vertex of the course, in view or not.
  Vec4 planes[6];
  for (int k = 0; k < 3; ++k) {
    const Vec4 row3(viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]);
    const Vec4 rowk(viewProj[0][k], viewProj[1][k], viewProj[2][k], viewProj[3][k]);
    // A point is inside when each clip coordinate lies between -w and w. Adding a row to the w row
    // gives one side and subtracting gives the other: left and right, bottom and top, near and
    // far.
    planes[2 * k] = row3 + rowk;
    planes[2 * k + 1] = row3 - rowk;
  }
  // Unit normals make the plane test a true distance, comparable with a radius. The floor avoids
  // dividing by zero.
  for (Vec4& p : planes) p /= std::max(glm::length(Vec3(p)), 1e-12f);
  auto inView = [&](const GpuMesh& g, const Mat4& model) {
    const Vec3 c = Vec3(model * Vec4(g.center, 1.0f));
    // The largest axis scale is used for the whole sphere, so a stretched copy may be kept
    // needlessly but is not dropped while part of it shows.
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float r = g.radius * scale;
    for (const Vec4& p : planes) {
      // With a radius of 2, a centre 1.5 behind a plane is kept, as the sphere still reaches
      // across; at 2.5 it is left out.
      if (glm::dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  };

  instanceData_.clear();
  visible_.clear();
  // A copy is drawn with its mesh's far shape where its bounding sphere spans fewer pixels of the
  // frame than the mesh asks for: its diameter over its distance, times the focal length in pixels.
  // The distance, not the depth in view, so that turning the camera switches nothing.
  const float focalPixels = proj[1][1] * static_cast<float>(height) / 2.0f;
  auto isFar = [&](const Mesh& mesh, const GpuMesh& g, const Mat4& model) {
    if (mesh.far == nullptr) return false;
    const Vec3 c = Vec3(model * Vec4(g.center, 1.0f));
    const float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
    const float distance = glm::length(c - eye);
    // Multiplied out rather than divided, so a camera at the very centre is no special case: the
    // right side is 0 and the near shape is used. For a radius of 1, a focal length of 1600 pixels
    // and a limit of 100, the far shape starts beyond 32 units.
    return 2.0f * g.radius * scale * focalPixels < mesh.farBelowPixels * distance;
  };
  // The order here must match the attribute offsets in drawPart, and the total must equal
  // FloatsPerInstance.
  auto put = [&](const RenderInstance& i) {
    const float* m = glm::value_ptr(i.model);
    instanceData_.insert(instanceData_.end(), m, m + 16);
    instanceData_.insert(instanceData_.end(), {i.color.r, i.color.g, i.color.b, i.color.a});
    instanceData_.insert(instanceData_.end(), {i.dim.r, i.dim.g, i.dim.b, i.dim.a});
    instanceData_.insert(instanceData_.end(), {i.plane.x, i.plane.y, i.plane.z, i.plane.w});
  };
  std::vector<const RenderInstance*>& far = farInstances_;
  // Adds one entry to visible_ per batch, even when nothing in it is visible, because drawing
  // reads the entries back by position.
  auto pack = [&](const std::vector<DrawBatch>& list) {
    for (const DrawBatch& b : list) {
      const GpuMesh& g = Upload(*b.mesh);
      std::size_t near = 0;
      bool mirrored = false;
      // Far copies wait in this list while near ones go straight into the buffer, so each batch
      // ends as two unbroken runs, near then far, that can each be one instanced draw.
      far.clear();
      for (const RenderInstance& i : b.instances) {
        if (!inView(g, i.model)) continue;
        // A negative determinant means an odd number of mirrored axes, such as a scale of (-1, 1,
        // 1). One such visible copy turns culling off for the whole batch.
        mirrored = mirrored || glm::determinant(glm::mat3(i.model)) < 0.0f;
        if (isFar(*b.mesh, g, i.model)) {
          far.push_back(&i);
          continue;
        }
        ++near;
        put(i);
      }
      for (const RenderInstance* i : far) put(*i);
      visible_.push_back({near, far.size(), mirrored});
    }
  };
  pack(frame.opaque);
  pack(frame.translucent);
  // Bound only after packing, because Upload binds vertex buffers of its own. Both lists then go
  // up in a single transfer.
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceData_.size() * sizeof(float)), instanceData_.data(),
               GL_STREAM_DRAW);

  const Color rim = settings.skybox().GetColor(RenderSettings::SkyBottom);
  // Uniforms belong to a program, so both need the full set. The plain program comes last and
  // stays in use, which is what the starting value of `current` below relies on.
  for (const GlProgram* p : {clippedWorld_.get(), world_.get()}) {
    glUseProgram(p->id());
    glUniformMatrix4fv(p->Uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3f(p->Uniform("uCamera"), eye.x, eye.y, eye.z);
    // The setting points the way the light travels, while the shader wants the way towards it, at
    // unit length.
    const Vec3 l = -glm::normalize(settings.lightDirection);
    glUniform3f(p->Uniform("uLight"), l.x, l.y, l.z);
    glUniform3f(p->Uniform("uLightColor"), settings.lightColor.r, settings.lightColor.g, settings.lightColor.b);
    glUniform1f(p->Uniform("uAmbient"), settings.ambient);
    glUniform1f(p->Uniform("uRim"), settings.rim);
    glUniform3f(p->Uniform("uRimColor"), rim.r, rim.g, rim.b);
    glUniform3f(p->Uniform("uFogColor"), settings.fogColor.r, settings.fogColor.g, settings.fogColor.b);
    // Linear fog from its start to its end distance, as a scale and an offset of the distance.
    const float fogScale = settings.fog ? 1.0f / std::max(settings.fogEndDistance - settings.fogStartDistance, 1e-3f) : 0.0f;
    // With fog from 20 to 120 the scale is 0.01 and the offset -0.2, so a distance of 70 gives
    // 0.5. With fog off both are zero and the shader mixes none in.
    glUniform2f(p->Uniform("uFogScale"), fogScale, -settings.fogStartDistance * fogScale);
  }
  GLuint current = world_->id();
  std::size_t batch = 0;

  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  // Position in the instance buffer, counted in instances. It runs on across batches and across
  // both calls to draw.
  std::size_t first = 0;
  bool culling = false;
  auto drawPart = [&](const Mesh& mesh, std::size_t partIndex, std::size_t count) {
    const Mesh::Part& part = mesh.parts[partIndex];
    if (count > 0 && part.indexCount > 0) {
      // Usually a lookup, but a far shape is first uploaded here. That binds other buffers, so the
      // vertex array and instance buffer are bound after it.
      const GpuMesh& g = Upload(mesh);
      glBindVertexArray(g.vao);
      glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
      const std::size_t stride = FloatsPerInstance * sizeof(float);
      // The draw call has no first-instance argument in ES 3.0, so the pointers are moved instead.
      // An instance takes 28 floats, or 112 bytes: starting at instance 10 means byte 1120.
      const std::size_t base = first * stride;
      for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(2 + c, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(base + c * 4 * sizeof(float)));
      }
      for (GLuint k = 0; k < 3; ++k) {
        glVertexAttribPointer(6 + k, 4, GL_FLOAT, GL_FALSE, static_cast<GLsizei>(stride),
                              reinterpret_cast<void*>(base + (16 + k * 4) * sizeof(float)));
      }
      glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(part.indexCount), GL_UNSIGNED_INT,
                              reinterpret_cast<void*>(static_cast<std::size_t>(part.firstIndex) * sizeof(std::uint32_t)),
                              static_cast<GLsizei>(count));
      stats_.instances += static_cast<int>(count);
      stats_.triangles += static_cast<long long>(part.indexCount / 3) * static_cast<long long>(count);
      ++stats_.drawCalls;
      ++stats_.worldBatches;
    }
    // Moves on even when the part has no indices and nothing was drawn; otherwise later batches
    // would read the wrong instances.
    first += count;
  };
  auto draw = [&](const std::vector<DrawBatch>& list) {
    for (const DrawBatch& b : list) {
      // The index advances before the empty check below, so a skipped batch still uses up its
      // entry.
      const auto [near, farCount, mirrored] = visible_[batch++];
      if (near + farCount == 0) continue;
      // A solid's faces turned away from the camera are hidden behind its others: left out, they cost
      // the rasteriser nothing (a platform's underside under its top, a box's far sides). Flat pieces
      // and see-through parts show both sides, and a mirrored copy turns its faces inside out.
      const bool cull = !b.mesh->parts[b.part].twoSided && !b.translucent && !mirrored;
      if (cull != culling) {
        if (cull) {
          glEnable(GL_CULL_FACE);
        } else {
          glDisable(GL_CULL_FACE);
        }
        culling = cull;
      }
      // One instance with a plane puts the whole batch on the clipping program; those with a zero
      // plane are not cut, as the shader tests for that.
      const bool clipped = std::any_of(b.instances.begin(), b.instances.end(),
                                       [](const RenderInstance& i) { return i.plane != Vec4(0.0f); });
      const GLuint program = clipped ? clippedWorld_->id() : world_->id();
      if (program != current) glUseProgram(current = program);
      drawPart(*b.mesh, b.part, near);
      if (farCount > 0) {
        const int before = stats_.instances;
        // Uses the same part number in the far mesh, so a far shape must have its parts in the
        // same order as the near one.
        drawPart(*b.mesh->far, b.part, farCount);
        stats_.farInstances += stats_.instances - before;
      }
    }
  };
  // The camera's view is left-handed and the projection keeps it so: a face counter-clockwise from
  // outside in the world lands clockwise on the screen.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  glDisable(GL_BLEND);
  glDepthMask(GL_TRUE);
  draw(frame.opaque);
  // The sky's triangle runs counter-clockwise on the screen, which counts as a back face here, so
  // culling left on would remove it. The flag is reset to match.
  glDisable(GL_CULL_FACE);
  culling = false;
  DrawSky();
  // DrawSky switched programs without touching `current`; setting both together keeps draw's
  // comparison true.
  glUseProgram(current = world_->id());
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  // See-through parts are still hidden by solids in front of them, but write no depth, so they do
  // not block one another.
  glDepthMask(GL_FALSE);
  draw(frame.translucent);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_TRUE);
  glBindVertexArray(0);
}

GLuint GlRenderer::SpriteTexture(const std::shared_ptr<const Sprite>& sprite) {
  // A missing or empty sprite becomes a plain rectangle in the image's colour.
  if (!sprite || sprite->width() <= 0 || sprite->height() <= 0) return white_;
  auto it = sprites_.find(sprite.get());
  if (it != sprites_.end()) return it->second.second;
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, sprite->width(), sprite->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               sprite->pixels().data());
  // GL's default filter expects mipmaps, and a texture with just this one level would count as
  // incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // The cache holds the sprite, so its address cannot be reused by another while the texture lives.
  sprites_.emplace(sprite.get(), std::make_pair(sprite, tex));
  return tex;
}

void GlRenderer::QueueQuad(GLuint texture, const Vec2 c[4], Vec2 uvMin, Vec2 uvMax, const Color& color) {
  if (texture != uiTexture_) {
    // The queued quads belong to the old texture, so they must be drawn before uiTexture_ changes.
    // Quads are never reordered to save draws, since later ones must cover earlier ones.
    FlushUi();
    uiTexture_ = texture;
  }
  // c: lower-left, upper-left, upper-right, lower-right
  const Vec2 uv[4] = {{uvMin.x, uvMin.y}, {uvMin.x, uvMax.y}, {uvMax.x, uvMax.y}, {uvMax.x, uvMin.y}};
  // Two triangles that share the diagonal from lower-left to upper-right.
  for (int i : {0, 1, 2, 0, 2, 3}) {
    uiVertices_.push_back({c[i].x, c[i].y, uv[i].x, uv[i].y, color.r, color.g, color.b, color.a});
  }
}

void GlRenderer::FlushUi() {
  if (uiVertices_.empty()) return;
  glBindBuffer(GL_ARRAY_BUFFER, uiBuffer_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(uiVertices_.size() * sizeof(UiVertex)), uiVertices_.data(),
               GL_STREAM_DRAW);
  glBindTexture(GL_TEXTURE_2D, uiTexture_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(uiVertices_.size()));
  uiVertices_.clear();
  ++stats_.drawCalls;
  ++stats_.uiCalls;
}

void GlRenderer::DrawInterface(int width, int height) {
  UiSystem* uis = engine_.FindService<UiSystem>();
  if (uis == nullptr) return;
  // The frame's draw list was made before its end destroyed objects, and its items point at their
  // elements: laid out again from what is alive now, it never reaches a destroyed one.
  uis->Layout();
  // Made on the first frame that has an interface, because the font comes from the UiSystem.
  if (!atlas_) {
    atlas_ = std::make_unique<GlyphAtlas>(uis->font());
    atlas_->Upload();
  }
  glDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glUseProgram(ui_->id());
  glUniform2f(ui_->Uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
  glUniform1i(ui_->Uniform("uTexture"), 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(uiVao_);
  uiTexture_ = 0;

  // Works in the layout's own units and leaves placement to toScreen, so interface text and both
  // kinds of label share it. Glyphs with nothing to draw, as the atlas reports, are skipped.
  auto glyphs = [&](const TextLayout& layout, const Color& color, auto&& toScreen) {
    for (const TextLayout::Glyph& g : layout.glyphs()) {
      const GlyphAtlas::Quad q = atlas_->Place(g.codepoint, g.origin, g.size);
      if (!q.visible) continue;
      const Vec2 c[4] = {toScreen(Vec2(q.min.x, q.min.y)), toScreen(Vec2(q.min.x, q.max.y)),
                         toScreen(Vec2(q.max.x, q.max.y)), toScreen(Vec2(q.max.x, q.min.y))};
      QueueQuad(atlas_->texture(), c, q.uvMin, q.uvMax, color);
    }
  };

  // One map for every flat placement (interface items, camera-facing labels): one copy of the glyph loop.
  Affine2D placed;
  // Holds `placed` by reference, so setting that variable before a call to glyphs is enough to
  // move the text.
  auto toPlaced = [&placed](Vec2 p) { return placed.Apply(p); };

  // World labels under the interface, facing the screen at their projected place and size.
  CameraSystem* cams = engine_.FindService<CameraSystem>();
  if (Camera* cam = cams != nullptr ? cams->MainCamera() : nullptr) {
    std::vector<const WorldLabel*> labels;
    for (SceneObject* root : engine_.scene().RootObjects()) CollectLabels(*root, labels);
    // Camera-facing labels (runners' names) are placed first, nearest first, then kept apart.
    struct Facing {
      const WorldLabel* label;
      Vec2 anchor;
      float pixelsPerUnit, depth, alpha;
      Rect rect;
    };
    std::vector<Facing> facing;
    const Vec2 pixels = cam->PixelSize();
    const Vec3 camUp = cam->transform().up();
    for (const WorldLabel* label : labels) {
      if (label->facesCamera) {
        const Vec3 origin = label->transform().position();
        const Vec3 s = cam->WorldToScreenPoint(origin);
        if (s.z <= cam->nearClipPlane) continue;
        const float alpha = label->FadeAt(s.z);
        if (alpha <= 0.0f) continue;
        // Projects a second point one scaled unit above the origin along the camera's up axis; its
        // distance on the screen is the number of pixels per label unit.
        const Vec3 up = cam->WorldToScreenPoint(origin + camUp * label->transform().lossyScale().y);
        float perUnit = glm::length(Vec2(up.x - s.x, up.y - s.y));
        if (label->maxScreenHeight > 0.0f && label->fontSize > 0.0f) {
          // Limits the text height to a share of the screen: 0.05 of 1920 pixels with a font size
          // of 2 allows 48 pixels per unit, so a nearby label at 60 is reduced to 48.
          perUnit = std::min(perUnit, label->maxScreenHeight * pixels.y / label->fontSize);
        }
        const Rect b = label->Layout().bounds();
        facing.push_back({label, Vec2(s.x, s.y), perUnit, s.z, alpha,
                          Rect(s.x + b.x * perUnit, s.y + b.y * perUnit, b.width * perUnit, b.height * perUnit)});
        continue;
      }
      // Other labels lie in their own plane in the world and are queued at once, so they end up
      // under the camera-facing ones queued later.
      const Mat4 world = label->transform().LocalToWorldMatrix();
      bool behind = false;
      auto toScreen = [&](Vec2 p) {
        const Vec3 s = cam->WorldToScreenPoint(Vec3(world * Vec4(p.x, p.y, 0.0f, 1.0f)));
        if (s.z <= 0.0f) behind = true;
        return Vec2(s.x, s.y);
      };
      const TextLayout layout = label->Layout();
      const std::size_t before = uiVertices_.size();
      glyphs(layout, label->color, toScreen);
      // Points behind the camera do not project to a usable place, so one bad corner removes the
      // whole label. The minimum ensures that resize can only shorten the list.
      if (behind) uiVertices_.resize(std::min(before, uiVertices_.size()));
    }
    // Nearest first, ties as found: an insertion sort, a handful of names and little code.
    for (std::size_t i = 1; i < facing.size(); ++i) {
      for (std::size_t j = i; j > 0 && facing[j].depth < facing[j - 1].depth; --j) std::swap(facing[j], facing[j - 1]);
    }
    std::vector<Rect> rects;
    rects.reserve(facing.size());
    for (const Facing& f : facing) rects.push_back(f.rect);
    LabelSpacing::Separate(rects, Rect(0.0f, 0.0f, pixels.x, pixels.y), 2.0f);
    for (std::size_t i = 0; i < facing.size(); ++i) {
      const Facing& f = facing[i];
      // Applies just the shift that Separate gave the rectangle, so the text keeps its offset from
      // its anchor.
      const Vec2 at = f.anchor + Vec2(rects[i].x - f.rect.x, rects[i].y - f.rect.y);
      placed = Affine2D{f.pixelsPerUnit, 0.0f, 0.0f, f.pixelsPerUnit, at.x, at.y};
      Color color = f.label->color;
      color.a *= f.alpha;
      glyphs(f.label->Layout(), color, toPlaced);
    }
  }

  for (const UiDrawItem& item : uis->drawList()) {
    placed = item.toScreen;
    if (item.image != nullptr) {
      const Image& img = *item.image;
      if (img.color.a <= 0.0f) continue;
      const float fill = std::clamp(img.fillAmount, 0.0f, 1.0f);
      if (fill <= 0.0f) continue;
      const Rect& r = item.rect;
      const float x1 = r.x + r.width * fill;
      const Vec2 c[4] = {toPlaced(Vec2(r.x, r.y)), toPlaced(Vec2(r.x, r.y + r.height)),
                         toPlaced(Vec2(x1, r.y + r.height)), toPlaced(Vec2(x1, r.y))};
      // Sprites keep their rows bottom-up, as the texture does: v = 0 is the quad's bottom.
      QueueQuad(SpriteTexture(img.sprite), c, Vec2(0.0f, 0.0f), Vec2(fill, 1.0f), img.color);
    } else if (item.text != nullptr) {
      const Text& text = *item.text;
      if (text.color.a <= 0.0f) continue;
      glyphs(text.Layout(item.rect), text.color, toPlaced);
    }
  }
  // Sends the last texture's quads, which no texture change has pushed out. It must come before
  // the vertex array is unbound.
  FlushUi();
  glBindVertexArray(0);
  glDisable(GL_BLEND);
  // Puts depth writing back on for whatever draws or clears next in this context.
  glDepthMask(GL_TRUE);
}

}  // namespace ff

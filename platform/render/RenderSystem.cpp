// Gathering the world into instanced batches, and the particles and trails that only the renderer keeps.
#include "platform/render/RenderSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

namespace ff {

namespace {
constexpr const char* DimProperty = "_ColorDimCurve";
constexpr const char* PlaneProperty = "_Plane";
// A trail gains a point only after moving this far, so a still object does not pile up points.
constexpr float MinTrailStep = 0.05f;
// The cap holds for each emitter on its own, not for the whole scene.
constexpr std::size_t MaxParticlesPerEmitter = 400;
// Confetti and other party bursts: bright, and no two neighbours alike.
const Color Party[] = {{1.0f, 0.25f, 0.3f, 1.0f}, {1.0f, 0.8f, 0.15f, 1.0f}, {0.2f, 0.8f, 0.35f, 1.0f},
                       {0.2f, 0.55f, 1.0f, 1.0f}, {0.8f, 0.35f, 1.0f, 1.0f}, {1.0f, 0.55f, 0.1f, 1.0f}};
}  // namespace

RenderSystem::RenderSystem(Engine& engine) : engine_(engine) {}

// The order matters: Gather empties the frame and rebuilds the emitter lists that AdvanceEffects
// reads, and AddEffects then appends to the batches Gather began. Calling Gather last would wipe
// the particles from the frame.
void RenderSystem::Render() {
  Gather();
  AdvanceEffects(engine_.time().FrameDelta());
  AddEffects();
}

// The batch index must be cleared along with the batch lists, since it holds positions in them.
// Particle and trail states are left alone, so they survive from frame to frame.
const RenderFrame& RenderSystem::Gather() {
  frame_.opaque.clear();
  frame_.translucent.clear();
  batchIndex_.clear();
  emitters_.clear();
  trails_.clear();
  emitterWorlds_.clear();
  trailWorlds_.clear();
  for (SceneObject* root : engine_.scene().RootObjects()) {
    if (root->activeInHierarchy() && !root->isDestroying()) Visit(*root, Context{});
  }
  return frame_;
}

// The context comes by value, so what an object changes reaches its own subtree but never its
// siblings.
void RenderSystem::Visit(SceneObject& object, Context context) {
  // The first rule with a matching tag sets the context, replacing a tag taken from an ancestor.
  // Only the tag is kept here; AddRenderer picks the rule once the renderer's name is known.
  for (const MeshRule& rule : meshRules_) {
    if (object.CompareTag(rule.tag)) {
      context.ruleTag = &rule.tag;
      break;
    }
  }
  // When the source gives no pose, the one inherited from the parent stays, so body parts below a
  // posed object share its pose and phase.
  if (poseSource_) {
    AnimatorPose pose = NoPose;
    float phase = 0.0f;
    if (poseSource_(object, pose, phase) && pose != NoPose) {
      context.posed = true;
      context.pose = pose;
      context.phase = phase;
    }
  }

  for (const auto& [tag, factor] : drawScales_) {
    if (!object.CompareTag(tag)) continue;
    const Vec3 origin = object.transform().position();
    context.drawScaled = true;
    // Moves the origin to zero, scales, and moves back, so the tagged object stays in place. With
    // factor 2 and origin x = 10, a point at x = 11 is drawn at x = 12.
    context.drawScale = glm::translate(glm::scale(glm::translate(Mat4(1.0f), origin), Vec3(factor)), -origin);
    break;
  }
  for (const auto& [tag, adjust] : adjusts_) {
    if (!object.CompareTag(tag)) continue;
    Mat4 local(1.0f);
    if (adjust(object, local)) {
      const Mat4 w = object.transform().LocalToWorldMatrix();
      // Wrapping the local matrix between w and its inverse makes it usable from the world side: m
      // * w equals w * local, and for a child m * w * childLocal equals w * local * childLocal.
      // The whole subtree thus follows the adjustment.
      const Mat4 m = w * local * glm::inverse(w);
      context.drawScale = context.drawScaled ? context.drawScale * m : m;
      context.drawScaled = true;
    }
    break;
  }
  const Mat4 world = context.drawScaled ? context.drawScale * object.transform().LocalToWorldMatrix()
                                        : object.transform().LocalToWorldMatrix();
  const std::vector<MeshRenderer*> renderers = object.GetComponents<MeshRenderer>();
  for (const MeshRenderer* r : renderers) AddRenderer(*r, world, context);
  if (renderers.empty()) {
    for (const StandIn& s : standIns_) {
      if (!object.CompareTag(s.tag)) continue;
      const Mat4 placed = glm::scale(glm::translate(world, s.offset), s.scale);
      AddMesh(meshes_.Get(s.mesh), placed, nullptr, s.color);
      break;
    }
  }
  for (const std::string& tag : shadowTags_) {
    if (!object.CompareTag(tag)) continue;
    const Vec3 p = object.transform().position();
    // Built from the position alone, so the shadow stays level however the object is turned. The
    // 0.04 lift keeps it from sharing a plane with ground at the object's origin.
    Mat4 m = glm::scale(glm::translate(Mat4(1.0f), p + Vec3(0.0f, 0.04f, 0.0f)), Vec3(1.5f, 1.0f, 1.5f));
    if (context.drawScaled) m = context.drawScale * m;
    AddMesh(meshes_.Get("Blob"), m, nullptr, Color::Black());
    break;
  }
  // Each emitter and its world matrix are pushed together, because AdvanceEffects pairs the two
  // lists by index. The trail lists below follow the same rule.
  if (const auto* e = object.GetComponent<ParticleEmitter>()) {
    emitters_.push_back(e);
    emitterWorlds_.push_back(world);
  }
  if (const auto* t = object.GetComponent<TrailRenderer>()) {
    trails_.push_back(t);
    trailWorlds_.push_back(world);
  }

  for (Transform* child : object.transform().children()) {
    SceneObject& c = child->gameObject();
    // Checking activeSelf is enough here, since the walk only reaches children through active
    // parents.
    if (c.activeSelf() && !c.isDestroying()) Visit(c, context);
  }
}

void RenderSystem::AddRenderer(const MeshRenderer& renderer, const Mat4& world, const Context& context) {
  std::string_view meshName = renderer.mesh;
  if (context.ruleTag != nullptr) {
    // Among the rules for the tag, the first whose childName is empty or equal wins, so a
    // catch-all rule hides more specific ones added after it. With no match the renderer keeps its
    // own mesh.
    for (const MeshRule& rule : meshRules_) {
      if (rule.tag != *context.ruleTag) continue;
      if (!rule.childName.empty() && rule.childName != renderer.gameObject().name()) continue;
      meshName = rule.mesh;
      break;
    }
  }
  if (!posedMeshes_.empty()) {
    const auto posed = posedMeshes_.find(meshName);
    if (posed != posedMeshes_.end()) {
      const Material* m = renderer.activeMaterial();
      const Color body = m != nullptr && m->HasColor(Material::MainColor) ? m->color() : Color::White();
      // posedParts_ is one buffer reused for every posed renderer and is not cleared here, so a
      // callback that only appended would draw the previous renderer's parts again.
      posed->second(context.posed ? context.pose : NoPose, context.phase, body, posedParts_);
      for (const PosedPart& part : posedParts_) AddMesh(meshes_.Get(part.mesh), world * part.local, nullptr, part.color);
      return;
    }
  }
  AddMesh(meshes_.Get(meshName), world, &renderer, Color::White());
}

void RenderSystem::AddMesh(const Mesh& mesh, const Mat4& world, const MeshRenderer* renderer, const Color& fallback) {
  for (std::size_t p = 0; p < mesh.parts.size(); ++p) {
    const Mesh::Part& part = mesh.parts[p];
    RenderInstance inst;
    inst.model = world;
    Color c = fallback;
    if (renderer != nullptr) {
      if (const Material* m = renderer->activeMaterial(static_cast<std::size_t>(part.slot))) {
        if (m->HasColor(Material::MainColor)) c = m->color();
        if (m->HasColor(DimProperty)) inst.dim = m->GetColor(DimProperty);
        if (m->HasVector(PlaneProperty)) inst.plane = m->GetVector(PlaneProperty);
      }
    }
    // Tint and alpha multiply the material's colour: a material alpha of 1 on a part with alpha
    // 0.5 gives 0.5, which Add then treats as translucent.
    inst.color = Color(c.r * part.tint.r, c.g * part.tint.g, c.b * part.tint.b, c.a * part.alpha);
    if (inst.dim.a > 0.0f) inst.dim = Color(inst.dim.r * part.tint.r, inst.dim.g * part.tint.g, inst.dim.b * part.tint.b, inst.dim.a);
    Add(mesh, p, inst);
  }
}

void RenderSystem::Add(const Mesh& mesh, std::size_t part, const RenderInstance& instance) {
  if (instance.color.a <= 0.0f) return;
  const bool translucent = mesh.parts[part].translucent || instance.color.a < 0.999f;
  // An opaque part seen through (a faded pane) goes to its own translucent batch.
  const std::pair<const Mesh*, std::size_t> key{&mesh, part * 2 + (translucent ? 1 : 0)};
  // The key's low bit keeps the two kinds apart: part 3 is stored under 6 when opaque and 7 when
  // translucent. The index stores a position rather than a pointer, because the batch vector may
  // reallocate as it grows.
  auto it = batchIndex_.find(key);
  std::vector<DrawBatch>& list = translucent ? frame_.translucent : frame_.opaque;
  if (it == batchIndex_.end()) {
    DrawBatch b;
    b.mesh = &mesh;
    b.part = part;
    b.translucent = translucent;
    list.push_back(std::move(b));
    it = batchIndex_.emplace(key, std::make_pair(translucent, list.size() - 1)).first;
  }
  list[it->second.second].instances.push_back(instance);
}

// A 32-bit xorshift step. The state must never be zero, or it would stay zero for good. The
// remainder runs from 0 to 20000, so 15000 becomes 1.5 - 1 = 0.5.
float RenderSystem::NextRandom() {
  randomState_ ^= randomState_ << 13;
  randomState_ ^= randomState_ >> 17;
  randomState_ ^= randomState_ << 5;
  return static_cast<float>(randomState_ % 20001u) / 10000.0f - 1.0f;
}

void RenderSystem::AdvanceEffects(float dt) {
  // Marks every state unseen; the loops below mark those still listed, and whatever remains
  // unmarked is erased at the end. An emitter that was switched off and returns therefore starts
  // afresh, burst included.
  for (auto& [e, state] : particles_) state.seen = false;
  for (auto& [t, state] : trailPoints_) state.seen = false;

  for (std::size_t i = 0; i < emitters_.size(); ++i) {
    const ParticleEmitter& e = *emitters_[i];
    EmitterState& s = particles_[&e];
    s.seen = true;
    for (Particle& p : s.particles) {
      p.age += dt;
      p.velocity.y -= e.gravity * dt;
      // Paper catches the air: tumbling pieces drift down slower than they would fall.
      if (e.style == ParticleEmitter::Style::Paper) p.velocity *= std::max(0.0f, 1.0f - 1.5f * dt);
      p.position += p.velocity * dt;
      p.angle += e.spinSpeed * dt;
    }
    s.particles.erase(std::remove_if(s.particles.begin(), s.particles.end(),
                                     [](const Particle& p) { return p.age >= p.lifetime; }),
                      s.particles.end());
    // Particles already in flight have aged and moved by this point, so stopping emission lets
    // them finish. With no time passing, the burst also waits.
    if (!e.emissionEnabled() || dt <= 0.0f) continue;
    const Mat4& w = emitterWorlds_[i];
    const Vec3 origin(w[3]);
    const Quat shape = e.gameObject().transform().rotation() * Rotation::Euler(e.shapeRotation());
    if (!s.burstDone) {
      s.burstDone = true;
      for (int b = 0; b < e.burst && s.particles.size() < MaxParticlesPerEmitter; ++b) Emit(e, s, origin, shape);
    }
    // Fractions carry over between frames: a rate of 30 over 0.05 s gives 1.5, so one particle is
    // emitted and 0.5 is kept.
    s.pending += e.rateOverTime * dt;
    while (s.pending >= 1.0f && s.particles.size() < MaxParticlesPerEmitter) {
      s.pending -= 1.0f;
      Emit(e, s, origin, shape);
    }
    // While the emitter is full the debt would keep growing; the limit prevents a flood once room
    // appears.
    s.pending = std::min(s.pending, 1.0f);
  }
  for (std::size_t i = 0; i < trails_.size(); ++i) {
    const TrailRenderer& t = *trails_[i];
    TrailState& s = trailPoints_[&t];
    s.seen = true;
    for (TrailPoint& p : s.points) p.age += dt;
    s.points.erase(std::remove_if(s.points.begin(), s.points.end(), [&t](const TrailPoint& p) { return p.age >= t.time; }),
                   s.points.end());
    if (!t.emitting()) continue;
    const Vec3 here(trailWorlds_[i][3]);
    // Uses the drawn position, so a trail follows draw scales and adjustments.
    if (s.points.empty() || Distance(s.points.back().position, here) >= MinTrailStep) s.points.push_back({here, 0.0f});
  }
  // Effects whose objects went away take their particles with them.
  for (auto it = particles_.begin(); it != particles_.end();) it = it->second.seen ? std::next(it) : particles_.erase(it);
  // AddEffects dereferences the keys of both maps, so dropping unseen entries also keeps it from
  // reading effects that the last Gather did not find.
  for (auto it = trailPoints_.begin(); it != trailPoints_.end();) it = it->second.seen ? std::next(it) : trailPoints_.erase(it);
}

void RenderSystem::Emit(const ParticleEmitter& e, EmitterState& s, const Vec3& origin, const Quat& shape) {
  Particle p;
  // Directions fan out around the shape's +z axis; a spread of 1 reaches 45 degrees along either
  // side axis.
  const Vec3 spread(NextRandom() * e.spread, NextRandom() * e.spread, 1.0f);
  p.velocity = shape * (SafeNormalize(spread) * e.startSpeed * (1.0f + 0.25f * NextRandom()));
  p.position = origin + Vec3(NextRandom(), NextRandom(), NextRandom()) * 0.3f;
  // Lifetime varies by 15 percent either way, and the floor keeps the later division of age by
  // lifetime well defined.
  p.lifetime = std::max(0.05f, e.startLifetime * (1.0f + 0.15f * NextRandom()));
  p.startSize = e.startSize;
  // A negative end size means the size stays constant; likewise, a negative end alpha below means
  // fading out in the starting colour.
  p.endSize = e.endSize < 0.0f ? e.startSize : e.endSize;
  // The factor 2.999 keeps the top draw at 5.998, index 5. A draw of 0 gives 2.999, index 2.
  p.startColor = e.randomColors ? Party[static_cast<std::size_t>((NextRandom() + 1.0f) * 2.999f) % 6] : e.startColor;
  p.endColor = e.endColor.a < 0.0f ? p.startColor.WithAlpha(0.0f) : e.endColor;
  p.spinAxis = SafeNormalize(Vec3(NextRandom(), NextRandom(), NextRandom()) + Vec3(0.0f, 0.0f, 0.01f));
  p.angle = 180.0f * NextRandom();
  s.particles.push_back(p);
}

std::size_t RenderSystem::ParticleCount() const {
  std::size_t n = 0;
  for (const auto& [e, s] : particles_) n += s.particles.size();
  return n;
}

void RenderSystem::AddEffects() {
  const Mesh& soft = meshes_.Get("SoftDot");
  const Mesh& quad = meshes_.Get("Quad");
  // Sprites face the main camera; without one they face along -z.
  Quat view = Rotation::Identity();
  Vec3 eye(0.0f);
  if (const CameraSystem* cams = engine_.FindService<CameraSystem>()) {
    if (const Camera* cam = cams->MainCamera()) {
      view = cam->transform().rotation();
      eye = cam->transform().position();
    }
  }
  const Mat4 facing = glm::mat4_cast(view);
  for (const auto& [e, s] : particles_) {
    for (const Particle& p : s.particles) {
      const float k = std::min(1.0f, p.age / p.lifetime);
      const float size = p.startSize + (p.endSize - p.startSize) * k;
      RenderInstance inst;
      inst.color = p.startColor * (1.0f - k) + p.endColor * k;
      // Add treats alpha from 0.999 up as opaque, so 0.99 is enough to reach the translucent list.
      if (inst.color.a >= 0.999f) inst.color.a = 0.99f;  // particles always blend
      const Mesh* mesh = &soft;
      switch (e->style) {
        case ParticleEmitter::Style::Soft:
          inst.model = glm::scale(glm::translate(Mat4(1.0f), p.position) * facing, Vec3(size));
          break;
        case ParticleEmitter::Style::Paper:
          mesh = &quad;
          inst.model = glm::scale(glm::rotate(glm::translate(Mat4(1.0f), p.position), glm::radians(p.angle), p.spinAxis),
                                  Vec3(size, size * 0.6f, size));
          break;
        case ParticleEmitter::Style::Streak: {
          // A thin quad along the motion, turned about it towards the camera.
          mesh = &quad;
          const float speed = glm::length(p.velocity);
          // A particle at rest has no direction to normalise, so it is drawn upright.
          const Vec3 along = speed > 1e-4f ? p.velocity / speed : Vectors::Up;
          const Vec3 toEye = SafeNormalize(eye - p.position);
          const Vec3 side = SafeNormalize(glm::cross(along, toEye));
          const Vec3 normal = glm::cross(side, along);
          Mat4 m(1.0f);
          m[0] = Vec4(side * size * 0.25f, 0.0f);
          // Faster streaks are longer: at speed 10 the length factor is 2.8 times the size,
          // against 0.25 across.
          m[1] = Vec4(along * size * (2.0f + 0.08f * speed), 0.0f);
          m[2] = Vec4(-normal * size, 0.0f);
          m[3] = Vec4(p.position, 1.0f);
          inst.model = m;
          break;
        }
      }
      // Kept aside because the loop overwrites inst.color.a; otherwise each part's alpha would
      // multiply onto the one before.
      const float alpha = inst.color.a;
      for (std::size_t part = 0; part < mesh->parts.size(); ++part) {
        inst.color.a = alpha * mesh->parts[part].alpha;
        Add(*mesh, part, inst);
      }
    }
  }
  for (const auto& [t, s] : trailPoints_) {
    // Each piece joins a point to the one before it, so a trail with fewer than two points draws
    // nothing.
    for (std::size_t i = 1; i < s.points.size(); ++i) {
      const Vec3 a = s.points[i - 1].position, b = s.points[i].position;
      const Vec3 d = b - a;
      const float len = glm::length(d);
      if (len < 1e-4f) continue;
      // Age is taken from the newer end. With time 0.5, age 0.25 and widths 0.3 to 0, k is 0.5 and
      // the width 0.15.
      const float k = std::min(1.0f, s.points[i].age / std::max(t->time, 1e-3f));
      const float width = t->startWidth + (t->endWidth - t->startWidth) * k;
      // A ribbon piece along the segment, turned about it towards the camera, fading with its age.
      const Vec3 x = d / len;
      const Vec3 mid = (a + b) * 0.5f;
      Vec3 side = glm::cross(x, SafeNormalize(eye - mid));
      // A segment pointing straight at the eye has no sideways direction, so a fixed one stands
      // in.
      side = glm::length(side) > 1e-4f ? glm::normalize(side) : Vectors::Right;
      const Vec3 normal = glm::cross(side, x);
      Mat4 m(1.0f);
      m[0] = Vec4(side * std::max(width, 0.01f), 0.0f);
      m[1] = Vec4(x * len * 1.05f, 0.0f);  // a little over, so the pieces join without gaps
      m[2] = Vec4(-normal * std::max(width, 0.01f), 0.0f);
      m[3] = Vec4(mid, 1.0f);
      RenderInstance inst;
      inst.model = m;
      const float alpha = t->color.a * 0.6f * (1.0f - k);
      for (std::size_t part = 0; part < quad.parts.size(); ++part) {
        inst.color = t->color.WithAlpha(alpha * quad.parts[part].alpha);
        Add(quad, part, inst);
      }
    }
  }
}

}  // namespace ff

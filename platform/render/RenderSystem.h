// Gathers what the world shows each frame into batches, one per mesh part, with one instance per
// copy: every active mesh renderer, the runners posed from their animation, blob shadows, stand-ins
// for tagged objects that carry no renderer, particles and trails. The drawing backend turns each
// batch into one instanced draw call, so the count of calls does not grow with the course.
//
// The engine knows nothing of the game's tags or shapes: the game registers its meshes and posed
// meshes and hands over the rules that say which tagged objects take which of them.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/anim/AnimatorPose.h"
#include "platform/core/EngineSystem.h"
#include "platform/math/Color.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/RenderFrame.h"

namespace ff {

class Engine;
class MeshRenderer;
class ParticleEmitter;
class SceneObject;
class TrailRenderer;

class RenderSystem final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::Render, SystemPriority::Drawing}; }
  // Renderers on objects named `childName` (any name when empty) inside an object tagged `tag` draw
  // as `mesh` instead of their own; `mesh` may name a posed mesh.
  struct MeshRule {
    std::string tag;
    std::string childName;
    std::string mesh;
  };
  // An object tagged `tag` that has no renderer of its own is drawn as `mesh`, offset and scaled
  // in its own space.
  struct StandIn {
    std::string tag;
    std::string mesh;
    Color color = Color::White();
    Vec3 offset{0.0f};
    Vec3 scale{1.0f};
  };
  // Whether an object shows a body pose, and which, with its phase in [0, 1].
  using PoseSource = std::function<bool(const SceneObject&, AnimatorPose&, float&)>;
  // One piece of a posed mesh: a library mesh placed in the renderer's object space, in one colour.
  struct PosedPart {
    const char* mesh = "Cube";
    Mat4 local{1.0f};
    Color color = Color::White();
  };
  // Fills `parts` for a pose (NoPose when the object shows none) at its phase, given the colour of
  // the renderer's material (white without one).
  using PosedMesh = std::function<void(AnimatorPose pose, float phase, const Color& color, std::vector<PosedPart>& parts)>;

  explicit RenderSystem(Engine& engine);

  void AddMeshRule(MeshRule rule) { meshRules_.push_back(std::move(rule)); }
  void AddStandIn(StandIn standIn) { standIns_.push_back(std::move(standIn)); }
  // Objects with this tag, and everything under them, are drawn `factor` times their size about the
  // tagged object's origin: a look, not a change of the world (colliders and positions stay).
  void AddDrawScale(std::string tag, float factor) { drawScales_.emplace_back(std::move(tag), factor); }
  // Objects with this tag get a soft round shadow at their feet.
  void AddShadowTag(std::string tag) { shadowTags_.push_back(std::move(tag)); }
  void SetPoseSource(PoseSource source) { poseSource_ = std::move(source); }
  // Objects with this tag, and everything under them, are drawn with `adjust`'s matrix applied in the
  // object's own space first (when it returns true): a look, not a change of the world.
  using DrawAdjust = std::function<bool(const SceneObject&, Mat4&)>;
  void AddDrawAdjust(std::string tag, DrawAdjust adjust) { adjusts_.emplace_back(std::move(tag), std::move(adjust)); }
  // A renderer whose mesh (by rule or its own) is `name` is drawn as the parts `posed` gives.
  void RegisterPosedMesh(std::string name, PosedMesh posed) { posedMeshes_[std::move(name)] = std::move(posed); }

  // The frame's hook: advances particles and trails by the frame's game time, then gathers.
  void Render() override;
  // Gathers the world as it is now, without advancing effects.
  const RenderFrame& Gather();
  const RenderFrame& frame() const { return frame_; }
  MeshLibrary& meshes() { return meshes_; }

  // Advances particles and trails by `dt` seconds of game time.
  void AdvanceEffects(float dt);
  std::size_t ParticleCount() const;

 private:
  struct Context {
    const MeshRule* rule = nullptr;  // rules of the nearest tagged ancestor
    const std::string* ruleTag = nullptr;
    bool posed = false;
    AnimatorPose pose = NoPose;
    float phase = 0.0f;
    bool drawScaled = false;
    Mat4 drawScale{1.0f};  // applied over the world matrix of every object below a scaled one
  };
  struct Particle {
    Vec3 position{0.0f};
    Vec3 velocity{0.0f};
    float age = 0.0f;
    float lifetime = 1.0f;
    float startSize = 0.2f, endSize = 0.2f;
    Color startColor = Color::White(), endColor = Color::White();
    Vec3 spinAxis{0.0f, 1.0f, 0.0f};
    float angle = 0.0f;  // degrees about spinAxis
  };
  struct EmitterState {
    std::vector<Particle> particles;
    float pending = 0.0f;
    bool seen = false;
    bool burstDone = false;
  };
  struct TrailPoint {
    Vec3 position{0.0f};
    float age = 0.0f;
  };
  struct TrailState {
    std::vector<TrailPoint> points;
    bool seen = false;
  };

  void Visit(SceneObject& object, Context context);
  void AddRenderer(const MeshRenderer& renderer, const Mat4& world, const Context& context);
  void AddMesh(const Mesh& mesh, const Mat4& world, const MeshRenderer* renderer, const Color& fallback);
  void Add(const Mesh& mesh, std::size_t part, const RenderInstance& instance);
  void AddEffects();
  void Emit(const ParticleEmitter& e, EmitterState& s, const Vec3& origin, const Quat& shape);
  float NextRandom();  // in [-1, 1]: the effects' own generator, so drawing never moves the game's

  Engine& engine_;
  MeshLibrary meshes_;
  RenderFrame frame_;
  std::map<std::pair<const Mesh*, std::size_t>, std::pair<bool, std::size_t>> batchIndex_;
  std::vector<MeshRule> meshRules_;
  std::vector<StandIn> standIns_;
  std::vector<std::string> shadowTags_;
  std::vector<std::pair<std::string, float>> drawScales_;
  PoseSource poseSource_;
  std::vector<std::pair<std::string, DrawAdjust>> adjusts_;
  std::map<std::string, PosedMesh, std::less<>> posedMeshes_;
  std::vector<PosedPart> posedParts_;
  std::vector<const ParticleEmitter*> emitters_;
  std::vector<const TrailRenderer*> trails_;
  std::vector<Mat4> emitterWorlds_, trailWorlds_;
  std::map<const ParticleEmitter*, EmitterState> particles_;
  std::map<const TrailRenderer*, TrailState> trailPoints_;
  std::uint32_t randomState_ = 0x9E3779B9u;
};

}  // namespace ff

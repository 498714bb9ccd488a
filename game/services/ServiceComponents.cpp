// Field lists of the engine components as content sets them. Components keep their settings behind
// setters, so each field is read into the current value and written back: absent fields keep defaults.
#include "game/services/ServiceComponents.h"

#include <string>

#include "game/services/AnimationManager.h"
#include "game/services/AudioManager.h"
#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioResources.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/SphereCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/RenderResources.h"
#include "platform/render/TrailRenderer.h"

namespace ff {

namespace {

void ReadCollider(Collider& c, FieldReader& f) {
  Vec3 center = c.center();
  f.Read("center", center);
  c.SetCenter(center);
  bool trigger = c.isTrigger();
  f.Read("isTrigger", trigger);
  c.SetIsTrigger(trigger);
}

// Content names resources by path; the one loaded here is shared with every other holder.
template <class T>
std::shared_ptr<const T> LoadNamed(const std::string& path, const char* kind, const std::string& owner) {
  Resources& resources = Engine::Current().Service<Resources>();
  std::shared_ptr<const T> res = resources.Load<T>(path);
  if (!res) throw FileNotFoundError(path + ": the " + kind + " of a " + owner + " was not found in the resources");
  return res;
}

}  // namespace

void RegisterServiceComponents(ComponentRegistry& registry) {
  registry.Register<AudioManager>("AudioManager");
  registry.Register<AnimationManager>("AnimationManager");

  registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    Vec3 size = c.size();
    f.Read("size", size);
    c.SetSize(size);
  });
  registry.Register<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    float radius = c.radius();
    f.Read("radius", radius);
    c.SetRadius(radius);
  });
  registry.Register<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    float radius = c.radius(), height = c.height();
    int direction = c.direction();
    f.Read("radius", radius);
    f.Read("height", height);
    f.Read("direction", direction);
    if (direction < 0 || direction > 2) f.reader().Fail("", "a CapsuleCollider's direction is 0, 1 or 2");
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(direction);
  });
  registry.Register<Rigidbody>("Rigidbody", [](Rigidbody& b, FieldReader& f) {
    bool kinematic = b.isKinematic(), gravity = b.useGravity(), detect = b.detectCollisions();
    float mass = b.mass(), drag = b.drag(), angularDrag = b.angularDrag();
    int constraints = static_cast<int>(b.constraints());
    f.Read("isKinematic", kinematic);
    f.Read("useGravity", gravity);
    f.Read("detectCollisions", detect);
    f.Read("mass", mass);
    f.Read("drag", drag);
    f.Read("angularDrag", angularDrag);
    f.Read("constraints", constraints);
    b.SetIsKinematic(kinematic);
    b.SetUseGravity(gravity);
    b.SetDetectCollisions(detect);
    b.SetMass(mass);
    b.SetDrag(drag);
    b.SetAngularDrag(angularDrag);
    b.SetConstraints(static_cast<RigidbodyConstraints>(static_cast<unsigned>(constraints)));
  });

  registry.Register<Camera>("Camera", [](Camera& c, FieldReader& f) {
    f.Read("fieldOfView", c.fieldOfView);
    f.Read("nearClipPlane", c.nearClipPlane);
    f.Read("farClipPlane", c.farClipPlane);
  });
  registry.Register<FollowCamera>("FollowCamera", [](FollowCamera& c, FieldReader& f) {
    f.Read("followOffset", c.body.followOffset);
    f.Read("damping", c.body.damping);
    f.Read("aimOffset", c.aim.aimOffset);
    f.Read("aimDamping", c.aim.damping);
    f.Read("amplitudeGain", c.noise.amplitudeGain);
    f.Read("frequencyGain", c.noise.frequencyGain);
    f.Read("positionAmplitude", c.noise.positionAmplitude);
    f.Read("angleAmplitude", c.noise.angleAmplitude);
    f.Read("frequency", c.noise.frequency);
  });

  // The character's state machine is built by its behaviour in code; content only places the animator.
  registry.Register<Animator>("Animator", [](Animator& a, FieldReader& f) { f.Read("speed", a.speed); });

  registry.Register<AudioSource>("AudioSource", [](AudioSource& s, FieldReader& f) {
    std::string clip;
    float volume = s.volume(), pitch = s.pitch();
    bool loop = s.loop(), playOnAwake = s.playOnAwake();
    f.Read("clip", clip);
    f.Read("volume", volume);
    f.Read("pitch", pitch);
    f.Read("loop", loop);
    f.Read("playOnAwake", playOnAwake);
    if (!clip.empty()) {
      RegisterAudioResources(Engine::Current().Service<Resources>());
      s.SetClip(LoadNamed<AudioClip>(clip, "clip", "AudioSource"));
    }
    s.SetVolume(volume);
    s.SetPitch(pitch);
    s.SetLoop(loop);
    s.SetPlayOnAwake(playOnAwake);
  });

  registry.Register<MeshRenderer>("MeshRenderer", [](MeshRenderer& r, FieldReader& f) {
    std::string material;
    // A colour no content can mean: the renderer keeps its material's own colour unless one is given.
    const Color unset(-1.0f, -1.0f, -1.0f, -1.0f);
    Color color = unset;
    f.Read("mesh", r.mesh);
    f.Read("material", material);
    f.Read("color", color);
    const bool hasColor = !(color == unset);
    if (!material.empty()) {
      RegisterRenderResources(Engine::Current().Service<Resources>());
      r.SetSharedMaterial(LoadNamed<Material>(material, "material", "MeshRenderer"));
    }
    if (hasColor) r.SetColor(color);
  });
  registry.Register<ParticleEmitter>("ParticleEmitter", [](ParticleEmitter& p, FieldReader& f) {
    bool emitting = p.emissionEnabled();
    Vec3 shapeRotation = p.shapeRotation();
    f.Read("emissionEnabled", emitting);
    f.Read("shapeRotation", shapeRotation);
    f.Read("rateOverTime", p.rateOverTime);
    f.Read("startLifetime", p.startLifetime);
    f.Read("startSpeed", p.startSpeed);
    f.Read("startSize", p.startSize);
    f.Read("startColor", p.startColor);
    p.SetEmissionEnabled(emitting);
    p.SetShapeRotation(shapeRotation);
  });
  registry.Register<TrailRenderer>("TrailRenderer", [](TrailRenderer& t, FieldReader& f) {
    bool emitting = t.emitting();
    f.Read("emitting", emitting);
    f.Read("time", t.time);
    f.Read("startWidth", t.startWidth);
    f.Read("endWidth", t.endWidth);
    f.Read("color", t.color);
    t.SetEmitting(emitting);
  });

  registry.Register<NavMeshAgent>("NavMeshAgent", [](NavMeshAgent& a, FieldReader& f) {
    float speed = a.speed(), angularSpeed = a.angularSpeed(), baseOffset = a.baseOffset();
    bool updateRotation = a.updateRotation();
    f.Read("speed", speed);
    f.Read("angularSpeed", angularSpeed);
    f.Read("baseOffset", baseOffset);
    f.Read("updateRotation", updateRotation);
    a.SetSpeed(speed);
    a.SetAngularSpeed(angularSpeed);
    a.SetBaseOffset(baseOffset);
    a.SetUpdateRotation(updateRotation);
  });
}

}  // namespace ff

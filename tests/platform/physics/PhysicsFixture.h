// Shared scene builders for the physics tests: static boxes, runners, and a behaviour that logs the
// contact callbacks it receives.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ff::test {

// Logs "TE other", "TX other", "CE other", "CX other" into a shared list; can drive its body's velocity.
class ContactLog : public Cloneable<ContactLog> {
 public:
  ContactLog(std::vector<std::string>* log, std::string prefix) : log_(log), prefix_(std::move(prefix)) {}
  ContactLog(const ContactLog&) = default;

  std::function<void(Collider&)> onTriggerEnter;
  std::function<void(const Collision&)> onCollisionEnter;
  Vec3 drive{0.0f};
  bool driving = false;
  Vec3 lastNormal{0.0f};

 protected:
  void PhysicsStep() override {
    if (driving) gameObject().GetComponent<Rigidbody>()->SetVelocity(drive);
  }
  void OnTriggerEnter(Collider& other) override {
    Log("TE", other);
    if (onTriggerEnter) onTriggerEnter(other);
  }
  void OnTriggerExit(Collider& other) override { Log("TX", other); }
  void OnCollisionEnter(const Collision& c) override {
    Log("CE", c.collider());
    if (!c.contacts().empty()) lastNormal = c.contacts()[0].normal;
    if (onCollisionEnter) onCollisionEnter(c);
  }
  void OnCollisionExit(const Collision& c) override { Log("CX", c.collider()); }

 private:
  void Log(const char* kind, const Collider& other) {
    log_->push_back(prefix_ + kind + " " + other.gameObject().name());
  }
  std::vector<std::string>* log_;
  std::string prefix_;
};

class PhysicsTest : public EngineTest {
 protected:
  PhysicsWorld& world = engine.Service<PhysicsWorld>();
  std::vector<std::string> log;

  // One physics step per frame keeps the arithmetic of the tests simple.
  void Step(int n = 1) {
    for (int i = 0; i < n; ++i) Frame(0.02);
  }

  SceneObject& Box(const std::string& name, const Vec3& pos, const Vec3& size, bool trigger = false,
                   const Vec3& euler = Vec3(0.0f)) {
    SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(pos);
    o.transform().SetEulerAngles(euler);
    o.AddComponent<BoxCollider>(size).SetIsTrigger(trigger);
    return o;
  }

  // A capsule runner 2 tall with its pivot at its feet, like the game's characters.
  SceneObject& Runner(const std::string& name, const Vec3& feet, bool kinematic = false, bool gravity = true) {
    SceneObject& o = scene.CreateObject(name);
    o.transform().SetPosition(feet);
    o.AddComponent<CapsuleCollider>(0.5f, 2.0f, 1, Vec3(0.0f, 1.0f, 0.0f));
    Rigidbody& rb = o.AddComponent<Rigidbody>();
    rb.SetIsKinematic(kinematic);
    rb.SetUseGravity(gravity);
    rb.SetConstraints(RigidbodyConstraints::FreezeRotation);
    return o;
  }

  ContactLog& Log(SceneObject& o, const std::string& prefix = "") {
    return o.AddComponent<ContactLog>(&log, prefix.empty() ? o.name() + ": " : prefix);
  }

  std::size_t Count(const std::string& entry) const {
    std::size_t n = 0;
    for (const auto& e : log) n += e == entry ? 1 : 0;
    return n;
  }
};

}  // namespace ff::test

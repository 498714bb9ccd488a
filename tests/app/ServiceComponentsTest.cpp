// The engine components as content sets them: every field a template gives reaches the component
// (their settings sit behind setters, so a field read but never applied is the fault to catch), and
// fields left out keep the defaults.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "platform/assets/ContentError.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/SceneObject.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/render/TrailRenderer.h"

namespace ff {
namespace {

// Spawns content templates and reads the resulting components back through their getters and
// public fields. The main template carries some components on its root and others on named
// children, which On looks up by child name and component type. A second template holds a capsule
// with an unusable direction, and spawning it must fail with an error that names the field.
class ServiceComponentsTest : public test::GameFixture {
 protected:
  // Fetches a component from a child named in the template. The child must exist and carry a T,
  // since the result is a reference; the child's name is printed when either is missing.
  template <class T>
  T& On(SceneObject& root, const char* child) {
    Transform* t = root.transform().Find(child);
    EXPECT_NE(t, nullptr) << child;
    T* c = t->gameObject().GetComponent<T>();
    EXPECT_NE(c, nullptr) << child;
    return *c;
  }
};

TEST_F(ServiceComponentsTest, TemplateFieldsReachEveryEngineComponent) {
  SceneObject& o = Spawn("harness/components");

  const Rigidbody& body = *o.GetComponent<Rigidbody>();
  EXPECT_TRUE(body.isKinematic());
  EXPECT_FALSE(body.useGravity());
  // Float comparisons here allow for a last-digit difference from reading decimal text, as 0.7 has
  // no exact binary form. The vectors below use values such as 1.5 that are exact, so plain
  // equality holds.
  EXPECT_FLOAT_EQ(body.mass(), 2.5f);
  EXPECT_FLOAT_EQ(body.drag(), 0.5f);
  EXPECT_FLOAT_EQ(body.angularDrag(), 0.05f);  // left out: the default
  EXPECT_EQ(body.constraints(), RigidbodyConstraints::FreezeRotation);
  const BoxCollider& box = *o.GetComponent<BoxCollider>();
  EXPECT_EQ(box.size(), Vec3(2, 3, 4));
  EXPECT_EQ(box.center(), Vec3(0, 1.5f, 0));
  EXPECT_TRUE(box.isTrigger());

  EXPECT_FLOAT_EQ(On<SphereCollider>(o, "Ball").radius(), 0.7f);
  // The box on the root is a trigger and this ball is not, so the flag has to be applied to each
  // collider separately.
  EXPECT_FALSE(On<SphereCollider>(o, "Ball").isTrigger());
  const CapsuleCollider& pill = On<CapsuleCollider>(o, "Pill");
  EXPECT_FLOAT_EQ(pill.radius(), 0.4f);
  EXPECT_FLOAT_EQ(pill.height(), 1.8f);
  EXPECT_EQ(pill.direction(), 2);

  EXPECT_FLOAT_EQ(On<Camera>(o, "Eye").fieldOfView, 50.0f);
  // Eye carries a Camera as well as this rig, so the type asked for decides which one is read. The
  // rig's settings sit in its nested body, aim and noise parts, and one value is checked in each.
  const FollowCamera& rig = On<FollowCamera>(o, "Eye");
  EXPECT_EQ(rig.body.followOffset, Vec3(0, 6, -10));
  EXPECT_EQ(rig.aim.aimOffset, Vec3(0, 2, 0));
  EXPECT_FLOAT_EQ(rig.noise.amplitudeGain, 0.5f);

  const MeshRenderer& look = On<MeshRenderer>(o, "Look");
  EXPECT_EQ(look.mesh, "Circle");
  EXPECT_EQ(look.GetColor(), Color(1, 0.5f, 0, 1));
  // No colour given: the renderer keeps its material and makes no instance of its own.
  EXPECT_FALSE(On<MeshRenderer>(o, "Plain").hasInstance());
  // The mesh still arrives when no colour is given, so the two fields must be applied
  // independently.
  EXPECT_EQ(On<MeshRenderer>(o, "Plain").mesh, "Cube");
  EXPECT_FALSE(On<ParticleEmitter>(o, "Look").emissionEnabled());
  EXPECT_FLOAT_EQ(On<ParticleEmitter>(o, "Look").rateOverTime, 40.0f);
  EXPECT_FALSE(On<TrailRenderer>(o, "Look").emitting());
  EXPECT_FLOAT_EQ(On<TrailRenderer>(o, "Look").time, 0.25f);

  const AudioSource& voice = On<AudioSource>(o, "Voice");
  // The clip must have been resolved from the content; without one, the playback checks that
  // follow would say little.
  ASSERT_NE(voice.clip(), nullptr);
  EXPECT_FLOAT_EQ(voice.volume(), 0.5f);
  EXPECT_TRUE(voice.loop());
  EXPECT_FALSE(voice.playOnAwake());
  // Nothing has asked the voice to play, so it must be silent after the spawn. A source that
  // started before its playOnAwake setting was applied would show up here.
  EXPECT_FALSE(voice.isPlaying());

  EXPECT_FLOAT_EQ(On<NavMeshAgent>(o, "Walker").speed(), 7.0f);
  EXPECT_FLOAT_EQ(On<NavMeshAgent>(o, "Walker").angularSpeed(), 360.0f);
}

// The error has to come from the spawn itself, not from a later frame, and its text must contain
// the field's name so that a content author can find the fault. An error of another type would
// escape the catch and fail the test.
TEST_F(ServiceComponentsTest, ACapsuleAlongNoAxisIsAContentError) {
  try {
    Spawn("harness/bad_capsule");
    FAIL() << "expected a content error";
  } catch (const ContentError& e) {
    EXPECT_NE(std::string(e.what()).find("direction"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ff

// The course-sized physics scene in our engine and in Bullet, side by side: 500 static boxes (some
// rotated), 10 dynamic capsule runners at 12-48 units/s, 60 triggers, one downward all-hits ray per
// runner per step, 3,000 steps of 0.02 s. The same scene with 10x the static boxes shows how the
// broad phase scales. Neither engine lets the runners sleep; both sweep fast movers (our sub-steps,
// Bullet's continuous detection).
//
// Bullet is set up as its documentation intends for a course that never moves: the boxes are plain
// collision objects flagged CF_STATIC_OBJECT and left ISLAND_SLEEPING, and the world is told not to
// recompute every object's bounds each step (setForceUpdateAllAabbs(false)), so only the runners'
// bounds are updated. (An earlier version left the statics active with every bounds recomputed each
// step, which cost Bullet about a quarter of its time at 500 boxes and flattered our figures.)
// Both engines count the same ray hits: every collider under a runner but the runner's own capsule.
// Our ray starts at the feet and reports the capsule it starts on; Bullet's starts just above the
// feet, inside the capsule, and reports neither the capsule nor anything it starts in; each side
// leaves the runner's own shape out of the count by identity.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

#if FF_HAVE_BULLET
#include <btBulletDynamicsCommon.h>
#endif

namespace {

constexpr int Steps = 3000;

// Microseconds per step of each scene's last run, by engine and box count: the ratios are printed
// from these once every benchmark has run.
std::map<std::pair<std::string, int>, double>& PerStep() {
  static std::map<std::pair<std::string, int>, double> figures;
  return figures;
}

template <typename Scene>
void RunScene(benchmark::State& state, const char* engine) {
  const int boxes = static_cast<int>(state.range(0));
  Scene scene(boxes);
  double seconds = 0.0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int s = 0; s < Steps; ++s) scene.Step();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  }
  const double us = seconds * 1e6 / (static_cast<double>(state.iterations()) * Steps);
  PerStep()[{engine, boxes}] = us;
  state.counters["us_per_step"] = us;
  state.counters["ray_hits_per_step"] = static_cast<double>(scene.rayHits) / static_cast<double>(scene.step);
  state.counters["falls"] = static_cast<double>(scene.falls);
}

constexpr float Dt = 0.02f;
constexpr int RunnerCount = 10;
constexpr int TriggerCount = 60;
constexpr float PlatformLength = 10.0f;

// One description of the course, built into either engine.
struct BoxSpec {
  ff::Vec3 position, size;
  float yaw;  // degrees
  bool trigger;
};

struct Course {
  std::vector<BoxSpec> boxes;
  float length = 0.0f;
  int lanes = 5;
};

// 9 of every 10 statics are platforms in lanes along +z; every 10th is a rotated tower beside a lane.
Course MakeCourse(int staticBoxes) {
  Course c;
  const int perLane = staticBoxes / c.lanes;
  const int platformsPerLane = perLane - perLane / 10;
  c.length = platformsPerLane * PlatformLength;
  for (int lane = 0; lane < c.lanes; ++lane) {
    const float x = (lane - c.lanes / 2) * 12.0f;
    for (int i = 0; i < platformsPerLane; ++i) {
      const float yaw = i % 7 == 3 ? 4.0f : 0.0f;  // slightly turned platforms
      c.boxes.push_back({ff::Vec3(x, -0.5f, i * PlatformLength + 5.0f), ff::Vec3(8, 1, PlatformLength), yaw, false});
    }
    for (int i = 0; i < perLane / 10; ++i) {
      c.boxes.push_back({ff::Vec3(x + 5.5f, 3.0f, i * PlatformLength * 10 + 20.0f), ff::Vec3(2, 6, 2), 30.0f, false});
    }
  }
  for (int t = 0; t < TriggerCount; ++t) {
    const int lane = t % c.lanes;
    const float x = (lane - c.lanes / 2) * 12.0f;
    const float z = (t * 37 % 100) / 100.0f * std::min(c.length, 900.0f) + 10.0f;
    c.boxes.push_back({ff::Vec3(x, 1.0f, z), ff::Vec3(6, 2, 0.3f), 0.0f, true});  // a gate across the lane
  }
  return c;
}

float RunnerSpeed(int i) { return 12.0f + 36.0f * static_cast<float>(i) / (RunnerCount - 1); }
float LaneX(const Course& c, int i) { return ((i % c.lanes) - c.lanes / 2) * 12.0f; }
// Steering: a gentle weave, as a finger drag would give.
float Weave(int step, int i) { return 2.0f * std::sin(0.05f * static_cast<float>(step) + static_cast<float>(i)); }

// --- ours ----------------------------------------------------------------------------------------

struct OurScene {
  ff::Engine engine;
  ff::PhysicsWorld& world = engine.Service<ff::PhysicsWorld>();
  std::vector<ff::Rigidbody*> runners;
  std::vector<const ff::Collider*> capsules;
  std::vector<ff::RaycastHit> hits;
  Course course;
  long long step = 0;
  long long rayHits = 0;
  long long falls = 0;  // runners that left the course (a sanity check that both scenes agree)

  explicit OurScene(int staticBoxes) : course(MakeCourse(staticBoxes)) {
    ff::SceneObject& root = engine.scene().CreateObject("Course");
    for (const BoxSpec& b : course.boxes) {
      ff::SceneObject& o = engine.scene().CreateObject("Box", &root);
      o.transform().SetPosition(b.position);
      o.transform().SetEulerAngles(ff::Vec3(0, b.yaw, 0));
      o.AddComponent<ff::BoxCollider>(b.size).SetIsTrigger(b.trigger);
    }
    for (int i = 0; i < RunnerCount; ++i) {
      ff::SceneObject& o = engine.scene().CreateObject("Runner");
      o.transform().SetPosition(ff::Vec3(LaneX(course, i), 0.0f, 1.0f));
      capsules.push_back(&o.AddComponent<ff::CapsuleCollider>(0.5f, 2.0f, 1, ff::Vec3(0, 1, 0)));
      auto& rb = o.AddComponent<ff::Rigidbody>();
      rb.SetConstraints(ff::RigidbodyConstraints::FreezeRotation);
      runners.push_back(&rb);
    }
  }

  void Step() {
    for (int i = 0; i < RunnerCount; ++i) {
      ff::Rigidbody& rb = *runners[i];
      ff::Transform& t = rb.transform();
      if (t.position().z > course.length - 20.0f || t.position().y < -20.0f) {
        falls += t.position().y < -20.0f ? 1 : 0;
        t.SetPosition(ff::Vec3(LaneX(course, i), 0.0f, 1.0f));
      }
      rb.SetVelocity(ff::Vec3(Weave(static_cast<int>(step), i), rb.velocity().y, RunnerSpeed(i)));
    }
    world.Step(Dt);
    for (int i = 0; i < RunnerCount; ++i) {
      world.RaycastAll(runners[i]->transform().position(), ff::Vectors::Down, std::numeric_limits<float>::infinity(),
                       hits);
      for (const ff::RaycastHit& h : hits) rayHits += h.collider != capsules[i] ? 1 : 0;
    }
    ++step;
  }
};

void BM_OurPhysics(benchmark::State& state) { RunScene<OurScene>(state, "ours"); }
BENCHMARK(BM_OurPhysics)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);

// --- Bullet --------------------------------------------------------------------------------------

#if FF_HAVE_BULLET
struct BulletScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btDefaultMotionState>> motions;
  std::vector<btRigidBody*> runners;
  std::vector<std::unique_ptr<btRigidBody>> owned;
  Course course;
  long long step = 0;
  long long rayHits = 0;
  long long falls = 0;  // runners that left the course (a sanity check that both scenes agree)
  long long touching = 0;

  explicit BulletScene(int staticBoxes) : course(MakeCourse(staticBoxes)) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Only active objects (the runners) have their bounds recomputed in a step.
    world.setForceUpdateAllAabbs(false);
    for (const BoxSpec& b : course.boxes) {
      auto shape = std::make_unique<btBoxShape>(btVector3(b.size.x, b.size.y, b.size.z) * 0.5f);
      auto obj = std::make_unique<btCollisionObject>();
      btTransform t;
      t.setIdentity();
      t.setOrigin(btVector3(b.position.x, b.position.y, b.position.z));
      t.setRotation(btQuaternion(btVector3(0, 1, 0), b.yaw * SIMD_PI / 180.0f));
      obj->setWorldTransform(t);
      obj->setCollisionShape(shape.get());
      obj->setFriction(0.0f);
      int flags = obj->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT;
      if (b.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
      obj->setCollisionFlags(flags);
      obj->setActivationState(ISLAND_SLEEPING);
      world.addCollisionObject(obj.get(), btBroadphaseProxy::StaticFilter,
                               btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
      shapes.push_back(std::move(shape));
      statics.push_back(std::move(obj));
    }
    // Capsule of radius 0.5 and full height 2 (1 between the cap centres); the body sits at its middle.
    auto capsule = std::make_unique<btCapsuleShape>(0.5f, 1.0f);
    btVector3 inertia(0, 0, 0);
    capsule->calculateLocalInertia(1.0f, inertia);
    for (int i = 0; i < RunnerCount; ++i) {
      btTransform t;
      t.setIdentity();
      t.setOrigin(btVector3(LaneX(course, i), 1.0f, 1.0f));
      auto motion = std::make_unique<btDefaultMotionState>(t);
      btRigidBody::btRigidBodyConstructionInfo info(1.0f, motion.get(), capsule.get(), inertia);
      info.m_friction = 0.0f;
      auto body = std::make_unique<btRigidBody>(info);
      body->setAngularFactor(0.0f);
      body->setActivationState(DISABLE_DEACTIVATION);
      body->setCcdMotionThreshold(0.25f);
      body->setCcdSweptSphereRadius(0.4f);
      world.addRigidBody(body.get());
      runners.push_back(body.get());
      motions.push_back(std::move(motion));
      owned.push_back(std::move(body));
    }
    shapes.push_back(std::move(capsule));
  }
  ~BulletScene() {
    for (auto& b : owned) world.removeRigidBody(b.get());
    for (auto& s : statics) world.removeCollisionObject(s.get());
  }

  void Step() {
    for (int i = 0; i < RunnerCount; ++i) {
      btRigidBody& rb = *runners[i];
      btTransform t = rb.getWorldTransform();
      if (t.getOrigin().z() > course.length - 20.0f || t.getOrigin().y() < -19.0f) {
        falls += t.getOrigin().y() < -19.0f ? 1 : 0;
        t.setOrigin(btVector3(LaneX(course, i), 1.0f, 1.0f));
        rb.setWorldTransform(t);
      }
      rb.setLinearVelocity(btVector3(Weave(static_cast<int>(step), i), rb.getLinearVelocity().y(), RunnerSpeed(i)));
    }
    world.stepSimulation(Dt, 0, Dt);
    // What contact reporting needs: every manifold with a touching point (our world does this inside
    // its step when it builds enter / exit events).
    const int manifolds = dispatcher.getNumManifolds();
    for (int m = 0; m < manifolds; ++m) touching += dispatcher.getManifoldByIndexInternal(m)->getNumContacts() > 0 ? 1 : 0;
    for (btRigidBody* rb : runners) {
      // Bullet reports no shape a ray starts on or in, so its ray starts a little above the feet to
      // find the platform the runner stands on, as ours does from the feet.
      const btVector3 from = rb->getWorldTransform().getOrigin() - btVector3(0, 0.9f, 0);
      const btVector3 to = from - btVector3(0, 1.0e4f, 0);
      btCollisionWorld::AllHitsRayResultCallback cb(from, to);
      world.rayTest(from, to, cb);
      for (int h = 0; h < cb.m_collisionObjects.size(); ++h) rayHits += cb.m_collisionObjects[h] != rb ? 1 : 0;
    }
    ++step;
  }
};

void BM_BulletPhysics(benchmark::State& state) { RunScene<BulletScene>(state, "bullet"); }
BENCHMARK(BM_BulletPhysics)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
#endif

// The goals, from the figures of this one run: ours against Bullet at each size, and what ten times
// the static boxes cost each engine.
void PrintRatios() {
  auto& f = PerStep();
  auto has = [&](const char* e, int n) { return f.count({e, n}) != 0; };
  std::printf("\nphysics figures of this run (us per step):\n");
  for (int n : {500, 5000}) {
    if (has("ours", n) && has("bullet", n)) {
      std::printf("  %d boxes: ours %.1f, Bullet %.1f: ours is %.2fx as fast as Bullet (ours / Bullet %.2f)\n", n,
                  f[{"ours", n}], f[{"bullet", n}], f[{"bullet", n}] / f[{"ours", n}],
                  f[{"ours", n}] / f[{"bullet", n}]);
    }
  }
  for (const char* e : {"ours", "bullet"}) {
    if (has(e, 500) && has(e, 5000)) {
      std::printf("  10x the static boxes costs %s %.2fx\n", e, f[{e, 5000}] / f[{e, 500}]);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PrintRatios();
  return 0;
}

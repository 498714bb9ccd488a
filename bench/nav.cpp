// Navigation costs on a course-sized mesh (100 platforms in ten groups, some turned, small steps):
// one agent update step for 20 chasing agents that re-plan every step, and the single queries.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshAgent.h"

namespace {

using ff::Vec3;

constexpr int kPlatforms = 100;
constexpr int kGroup = 10;        // a 3-unit gap after every tenth platform
constexpr float kSpacing = 8.0f;  // platforms are 8.5 long, so neighbours overlap a little

float PlatformZ(int i) { return static_cast<float>(i) * kSpacing + static_cast<float>(i / kGroup) * 3.0f; }

std::vector<ff::NavBox> Course() {
  std::vector<ff::NavBox> boxes;
  for (int i = 0; i < kPlatforms; ++i) {
    const float yaw = (i % 3 == 1) ? 8.0f : (i % 3 == 2 ? -6.0f : 0.0f);
    const Vec3 at(3.0f * std::sin(static_cast<float>(i) * 0.5f), (i % 2) * 0.15f - 0.5f, PlatformZ(i));
    ff::NavBox b;
    b.toWorld = glm::translate(ff::Mat4(1.0f), at) * glm::mat4_cast(ff::Rotation::Euler(Vec3(0, yaw, 0)));
    b.size = Vec3(7.0f, 1.0f, 8.5f);
    boxes.push_back(b);
  }
  return boxes;
}

// Where chaser `k` is sent at step `t`: a target sweeping its group's length and sometimes past its end.
Vec3 Target(int k, long long t) {
  const int group = k / 2;
  const float z0 = PlatformZ(group * kGroup);
  const float z1 = PlatformZ(group * kGroup + kGroup - 1);
  const float phase = static_cast<float>(t) * 0.01f + static_cast<float>(k);
  const float s = 0.5f + 0.6f * std::sin(phase);  // beyond 1 the target is in the air past the gap
  return Vec3(2.0f * std::cos(phase * 1.3f), 0.5f, z0 + (z1 - z0) * s);
}

void BM_AgentsStep(benchmark::State& state) {
  ff::Engine engine(ff::Engine::Settings{1});
  ff::NavMesh& mesh = engine.Service<ff::NavMesh>();
  mesh.Build(Course());
  std::vector<ff::NavMeshAgent*> agents;
  for (int k = 0; k < 20; ++k) {
    ff::SceneObject& o = engine.scene().CreateObject("Chaser");
    o.transform().SetPosition(Vec3(0.0f, 0.0f, PlatformZ((k / 2) * kGroup) + static_cast<float>(k % 2)));
    auto& a = o.AddComponent<ff::NavMeshAgent>();
    a.SetSpeed(5.0f);
    agents.push_back(&a);
  }
  long long t = 0;
  for (auto _ : state) {
    for (int k = 0; k < 20; ++k) agents[k]->SetDestination(Target(k, t));
    mesh.StepAgents(ff::GameTime::PhysicsStep);
    ++t;
  }
  state.counters["polygons"] = static_cast<double>(mesh.polygons().size());
  state.counters["regions"] = static_cast<double>(mesh.regionCount());
  state.SetLabel("20 agents, re-planned and moved: time per physics step");
}
BENCHMARK(BM_AgentsStep)->Unit(benchmark::kMicrosecond);

void BM_FindPathAcrossAGroup(benchmark::State& state) {
  ff::NavMesh mesh;
  mesh.Build(Course());
  const Vec3 from(0.0f, 0.0f, PlatformZ(40));
  const Vec3 to(1.0f, 0.0f, PlatformZ(49));
  std::size_t corners = 0;
  for (auto _ : state) {
    ff::NavPath p = mesh.FindPath(from, to);
    corners = p.corners.size();
    benchmark::DoNotOptimize(p);
  }
  state.counters["corners"] = static_cast<double>(corners);
}
BENCHMARK(BM_FindPathAcrossAGroup)->Unit(benchmark::kMicrosecond);

void BM_FindNearest(benchmark::State& state) {
  ff::NavMesh mesh;
  mesh.Build(Course());
  long long i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(mesh.FindNearest(Vec3(1.0f, 3.0f, static_cast<float>(i % 800))));
    ++i;
  }
}
BENCHMARK(BM_FindNearest)->Unit(benchmark::kMicrosecond);

void BM_Build(benchmark::State& state) {
  const std::vector<ff::NavBox> boxes = Course();
  ff::NavMesh mesh;
  for (auto _ : state) mesh.Build(boxes);
  state.counters["links"] = [&] {
    double n = 0;
    for (const auto& p : mesh.polygons()) n += static_cast<double>(p.links.size());
    return n / 2;
  }();
}
BENCHMARK(BM_Build)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();

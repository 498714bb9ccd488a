// The meshes built in code: well-formed for every kind, and the shapes that the course relies on.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/render/MeshLibrary.h"

namespace ff {
namespace {

TEST(MeshLibraryTest, EveryKindIsAWellFormedTriangleListCoveredByItsParts) {
  for (const std::string& name : MeshLibrary::Names()) {
    SCOPED_TRACE(name);
    const Mesh m = MeshLibrary::Build(name);
    ASSERT_FALSE(m.indices.empty());
    EXPECT_EQ(m.indices.size() % 3, 0u);
    for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
    for (const Mesh::Vertex& v : m.vertices) {
      ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
      ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
    }
    // Parts follow one another without gaps, so every triangle is drawn exactly once.
    std::uint32_t next = 0;
    for (const Mesh::Part& p : m.parts) {
      EXPECT_EQ(p.firstIndex, next);
      EXPECT_GT(p.indexCount, 0u);
      EXPECT_EQ(p.indexCount % 3, 0u);
      next += p.indexCount;
    }
    EXPECT_EQ(next, m.indices.size());
  }
}

TEST(MeshLibraryTest, ClosedShapesFaceOutwards) {
  for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder", "Tower", "Coin"}) {
    SCOPED_TRACE(name);
    const Mesh m = MeshLibrary::Build(name);
    for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
      const Mesh::Vertex& a = m.vertices[m.indices[t]];
      const Vec3 centroid = (a.position + m.vertices[m.indices[t + 1]].position + m.vertices[m.indices[t + 2]].position) / 3.0f;
      if (glm::length(centroid) < 1e-3f) continue;
      ASSERT_GE(glm::dot(a.normal, centroid), -1e-4f) << "triangle " << t / 3;
    }
  }
}

TEST(MeshLibraryTest, PlatformHasFourSlotsWithTheSurfaceOnTopAndTheUndersideBelow) {
  const Mesh m = MeshLibrary::Build("Platform");
  ASSERT_EQ(m.parts.size(), 4u);
  std::set<int> slots;
  for (const Mesh::Part& p : m.parts) slots.insert(p.slot);
  EXPECT_EQ(slots, (std::set<int>{0, 1, 2, 3}));
  auto normalsOf = [&](int slot) {
    std::vector<Vec3> out;
    for (const Mesh::Part& p : m.parts) {
      if (p.slot != slot) continue;
      for (std::uint32_t i = p.firstIndex; i < p.firstIndex + p.indexCount; ++i) out.push_back(m.vertices[m.indices[i]].normal);
    }
    return out;
  };
  for (const Vec3& n : normalsOf(2)) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
  for (const Vec3& n : normalsOf(1)) EXPECT_NEAR(n.y, -1.0f, 1e-5f);
  for (const Vec3& n : normalsOf(0)) EXPECT_NEAR(n.y, 0.0f, 1e-5f);
  // The same extent as a cube, so a platform's transform means the same box its collider has.
  EXPECT_NEAR(m.boundsMin().y, -0.5f, 1e-5f);
  EXPECT_NEAR(m.boundsMax().y, 0.5f, 1e-5f);
  EXPECT_NEAR(m.boundsMax().x, 0.502f, 1e-3f);
}

TEST(MeshLibraryTest, ShapesThatAreNotBoxes) {
  const Mesh cube = MeshLibrary::Build("Cube");
  for (const char* name : {"Wing", "Coin", "Trap", "Booster", "Checker", "BonusRing"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(MeshLibrary::Build(name).indices.size(), cube.indices.size());
  }
  // A gate's panel is see-through while its frame is not.
  const Mesh gate = MeshLibrary::Build("Gate");
  ASSERT_EQ(gate.parts.size(), 2u);
  EXPECT_TRUE(gate.parts[0].translucent);
  EXPECT_FALSE(gate.parts[1].translucent);
  EXPECT_TRUE(MeshLibrary::Build("Blob").parts[0].translucent);
}

TEST(MeshLibraryTest, AnUnknownNameDrawsAsACubeAndEachMeshIsBuiltOnce) {
  MeshLibrary lib;
  const Mesh& unknown = lib.Get("Teapot");
  EXPECT_EQ(unknown.name, "Cube");
  EXPECT_EQ(&lib.Get("Cube"), &unknown);
  EXPECT_EQ(&lib.Get("Platform"), &lib.Get("Platform"));
  EXPECT_FALSE(lib.Knows("Teapot"));
}

}  // namespace
}  // namespace ff

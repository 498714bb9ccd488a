// The course's shapes: well formed, and the slots and see-through parts the course relies on.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "MeshChecks.h"
#include "game/presentation/CourseMeshes.h"
#include "platform/render/MeshLibrary.h"

namespace ff {
namespace {

TEST(CourseMeshesTest, EveryShapeIsWellFormedAndRegisteredUnderItsName) {
  MeshLibrary lib;
  CourseMeshes::Register(lib);
  for (const std::string& name : CourseMeshes::Names()) {
    SCOPED_TRACE(name);
    const Mesh& m = lib.Get(name);
    EXPECT_EQ(m.name, name);
    test::ExpectWellFormed(m);
  }
  for (const char* name : {"Tower", "Coin"}) {
    SCOPED_TRACE(name);
    test::ExpectFacesOutwards(CourseMeshes::Build(name));
  }
}

TEST(CourseMeshesTest, PlatformHasFourSlotsWithTheSurfaceOnTopAndTheUndersideBelow) {
  const Mesh m = CourseMeshes::Build("Platform");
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

TEST(CourseMeshesTest, ShapesThatAreNotBoxes) {
  const Mesh cube = MeshLibrary::BuildPrimitive("Cube");
  for (const char* name : {"Wing", "Coin", "Trap", "Booster", "Checker", "BonusRing"}) {
    SCOPED_TRACE(name);
    EXPECT_GT(CourseMeshes::Build(name).indices.size(), cube.indices.size());
  }
  // A gate's panel is see-through while its frame is not.
  const Mesh gate = CourseMeshes::Build("Gate");
  ASSERT_EQ(gate.parts.size(), 2u);
  EXPECT_TRUE(gate.parts[0].translucent);
  EXPECT_FALSE(gate.parts[1].translucent);
}

// The finish banner's squares and a bonus wall's ring stand clear of the faces under them by a
// twentieth of the shape's depth (the depth buffer cannot tell surfaces closer than that apart at
// the distance the camera sees them, and they flickered into combs).
TEST(CourseMeshesTest, MarkingsStandClearOfTheFacesTheyArePaintedOn) {
  const Mesh checker = CourseMeshes::Build("Checker");
  ASSERT_EQ(checker.parts.size(), 2u);
  float nearest = 1.0f;
  const Mesh::Part& squares = checker.parts[1];
  for (std::uint32_t i = squares.firstIndex; i < squares.firstIndex + squares.indexCount; ++i) {
    nearest = std::min(nearest, std::fabs(checker.vertices[checker.indices[i]].position.z) - 0.5f);
  }
  EXPECT_GE(nearest, 0.045f);
  const Mesh ring = CourseMeshes::Build("BonusRing");
  ASSERT_EQ(ring.parts.size(), 2u);
  const Mesh::Part& band = ring.parts[1];
  for (std::uint32_t i = band.firstIndex; i < band.firstIndex + band.indexCount; ++i) {
    ASSERT_GE(ring.vertices[ring.indices[i]].position.y, 1.0f + 0.09f);  // the cylinder spans y -1 to 1
  }
}

// Copies small in the frame are drawn with the far shapes: well formed, one part for each of the
// shape's, within its bounds (the view test uses the full shape's), and cheaper.
TEST(CourseMeshesTest, FarShapesOfTheManySmallThingsAreLighterAndStayWithinTheirBounds) {
  MeshLibrary lib;
  CourseMeshes::Register(lib);
  for (const char* name : {"Wing", "Coin"}) {
    SCOPED_TRACE(name);
    const Mesh& m = lib.Get(name);
    ASSERT_NE(m.far, nullptr);
    test::ExpectWellFormed(*m.far);
    EXPECT_EQ(m.far->parts.size(), m.parts.size());
    EXPECT_LT(m.far->indices.size() * 2, m.indices.size());
    test::ExpectWithinBoundingSphere(*m.far, m);
  }
  for (const char* name : {"Platform", "Tower", "Gate", "Marker"}) EXPECT_EQ(lib.Get(name).far, nullptr) << name;
}

// The edge band is an open ring whose inner side shows beyond a block's far edge, and the slit
// between it and the top shows the underside from inside; the see-through and flat markings show both
// sides too. The underside comes after the top, so what the top hides of it is never shaded.
TEST(CourseMeshesTest, OpenAndFlatPartsAreTwoSided) {
  for (const char* name : {"Platform", "Tower"}) {
    const Mesh m = CourseMeshes::Build(name);
    for (const Mesh::Part& p : m.parts) EXPECT_EQ(p.twoSided, p.slot == 1 || p.slot == 3) << name << " slot " << p.slot;
    ASSERT_EQ(m.parts.size(), 4u);
    EXPECT_EQ(m.parts.back().slot, 1) << name;
  }
  EXPECT_TRUE(CourseMeshes::Build("Marker").parts[0].twoSided);
  EXPECT_FALSE(CourseMeshes::Build("Wing").parts[1].twoSided);
}

}  // namespace
}  // namespace ff

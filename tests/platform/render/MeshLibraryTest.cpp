// The meshes built in code: the primitives are well formed, a game's own kinds are built on demand,
// and an unknown name draws as a cube.
#include <gtest/gtest.h>

#include "MeshChecks.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"

namespace ff {
namespace {

TEST(MeshLibraryTest, PrimitivesAreWellFormedAndClosedOnesFaceOutwards) {
  for (const std::string& name : MeshLibrary::PrimitiveNames()) {
    SCOPED_TRACE(name);
    test::ExpectWellFormed(MeshLibrary::BuildPrimitive(name));
  }
  for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder"}) {
    SCOPED_TRACE(name);
    test::ExpectFacesOutwards(MeshLibrary::BuildPrimitive(name));
  }
  EXPECT_TRUE(MeshLibrary::BuildPrimitive("Blob").parts[0].translucent);
}

TEST(MeshLibraryTest, RegisteredKindsAreBuiltOnceOnFirstUseAndUnknownNamesDrawAsACube) {
  MeshLibrary lib;
  int builds = 0;
  lib.Register("Spike", [&builds] {
    ++builds;
    MeshBuilder b("whatever the builder calls it");
    b.Pyramid(Mat4(1.0f));
    return b.Build();
  });
  EXPECT_TRUE(lib.Knows("Spike"));
  EXPECT_EQ(builds, 0);
  const Mesh& spike = lib.Get("Spike");
  EXPECT_EQ(&lib.Get("Spike"), &spike);
  EXPECT_EQ(builds, 1);
  EXPECT_EQ(spike.name, "Spike");  // named as registered, so batches and tests find it
  EXPECT_EQ(lib.Names().back(), "Spike");

  const Mesh& unknown = lib.Get("Teapot");
  EXPECT_EQ(unknown.name, "Cube");
  EXPECT_EQ(&lib.Get("Cube"), &unknown);
  EXPECT_FALSE(lib.Knows("Teapot"));
  EXPECT_EQ(lib.Build("Teapot").name, "Cube");
}

// A far shape pairs its parts with the kind's by index and wears their material: a far shape short of
// a part leaves it out, one with more has them cut.
TEST(MeshLibraryTest, AFarShapeIsLinkedOnFirstUseAndWearsTheKindsMaterial) {
  MeshLibrary lib;
  lib.Register("Lamp", [] {
    MeshBuilder b("Lamp");
    b.BeginPart(2, false, 1.0f, Vec3(0.5f));
    b.Sphere(Mat4(1.0f), 8, 14);
    b.BeginPart(1, true, 0.4f);
    b.Box(Mat4(1.0f));
    return b.Build();
  });
  lib.RegisterFar("Lamp", [] {
    MeshBuilder b("anything");
    b.Box(Mat4(1.0f));
    b.BeginPart(0);
    b.Box(Mat4(1.0f));
    b.BeginPart(0);
    b.Box(Mat4(1.0f));
    return b.Build();
  }, 20.0f);
  const Mesh& lamp = lib.Get("Lamp");
  ASSERT_NE(lamp.far, nullptr);
  EXPECT_EQ(&lib.Get("Lamp"), &lamp);
  EXPECT_EQ(lamp.far, lib.Get("Lamp").far);
  EXPECT_EQ(lamp.farBelowPixels, 20.0f);
  EXPECT_EQ(lamp.far->far, nullptr);
  ASSERT_EQ(lamp.far->parts.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(lamp.far->parts[i].slot, lamp.parts[i].slot);
    EXPECT_EQ(lamp.far->parts[i].translucent, lamp.parts[i].translucent);
    EXPECT_EQ(lamp.far->parts[i].alpha, lamp.parts[i].alpha);
    EXPECT_EQ(lamp.far->parts[i].tint, lamp.parts[i].tint);
  }

  lib.RegisterFar("Spike", [] {
    MeshBuilder b("Spike");
    b.Pyramid(Mat4(1.0f));
    return b.Build();
  }, 20.0f);
  lib.Register("Spike", [] {
    MeshBuilder b("Spike");
    b.Sphere(Mat4(1.0f));
    b.BeginPart(1);
    b.Pyramid(Mat4(1.0f));
    return b.Build();
  });
  const Mesh& spike = lib.Get("Spike");
  ASSERT_EQ(spike.far->parts.size(), 2u);
  EXPECT_EQ(spike.far->parts[1].indexCount, 0u);
  EXPECT_EQ(spike.far->parts[1].slot, 1);
  EXPECT_EQ(lib.Get("Cube").far, nullptr);
}

// The runners are made of spheres and capsules: their far shapes are well formed, lie within the
// round ones and take far fewer triangles.
TEST(MeshLibraryTest, TheRoundPrimitivesHaveLighterFarShapesWithinTheirBounds) {
  MeshLibrary lib;
  for (const char* name : {"Sphere", "Capsule"}) {
    SCOPED_TRACE(name);
    const Mesh& m = lib.Get(name);
    ASSERT_NE(m.far, nullptr);
    test::ExpectWellFormed(*m.far);
    test::ExpectFacesOutwards(*m.far);
    EXPECT_LT(m.far->indices.size() * 2, m.indices.size());
    EXPECT_GT(m.farBelowPixels, 0.0f);
    test::ExpectWithinBoundingSphere(*m.far, m);
  }
}

// Flat pieces are seen from both sides; a solid's faces from outside only.
TEST(MeshLibraryTest, FlatPiecesAreTwoSidedAndSolidsAreNot) {
  for (const char* name : {"Quad", "Circle", "Blob", "SoftDot"}) {
    for (const Mesh::Part& p : MeshLibrary::BuildPrimitive(name).parts) EXPECT_TRUE(p.twoSided) << name;
  }
  for (const char* name : {"Cube", "Sphere", "Capsule", "Cylinder"}) {
    for (const Mesh::Part& p : MeshLibrary::BuildPrimitive(name).parts) EXPECT_FALSE(p.twoSided) << name;
  }
}

}  // namespace
}  // namespace ff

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

}  // namespace
}  // namespace ff

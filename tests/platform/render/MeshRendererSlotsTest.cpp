// Material slots of a renderer: their own instances, copied apart, cleared with a new shared material,
// and made afresh from a prototype in their own storage.
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "TestEngine.h"

namespace ff {
namespace {

class MeshRendererSlotsTest : public test::EngineTest {};

TEST_F(MeshRendererSlotsTest, SlotsAreMadeOnDemandAndFallBackToTheFirst) {
  SceneObject& o = scene.CreateObject("Platform");
  auto& r = o.AddComponent<MeshRenderer>();
  auto shared = std::make_shared<Material>("Ground");
  shared->SetColor(Color(0.1f, 0.2f, 0.3f, 1.0f));
  r.SetSharedMaterial(shared);
  EXPECT_EQ(r.materialCount(), 1);
  EXPECT_EQ(r.activeMaterial(3), shared.get());

  r.material(3).SetColor(Color::Red());
  EXPECT_EQ(r.materialCount(), 4);
  EXPECT_EQ(r.activeMaterial(3)->color(), Color::Red());
  EXPECT_EQ(r.activeMaterial(1)->color(), shared->color());  // made from the shared one
  EXPECT_EQ(shared->color(), Color(0.1f, 0.2f, 0.3f, 1.0f));

  MeshRenderer copy(r);
  copy.material(3).SetColor(Color::Blue());
  EXPECT_EQ(r.activeMaterial(3)->color(), Color::Red());

  r.SetSharedMaterial(std::make_shared<Material>("Other"));
  EXPECT_EQ(r.materialCount(), 1);
}

// An object pool renews a renderer from its template: the instances it has keep their storage and
// take the template's values, slots beyond the template's go, and nothing of the last use stays.
TEST_F(MeshRendererSlotsTest, RenewingKeepsTheInstancesStorageAndTakesThePrototypesValues) {
  MeshRenderer proto;
  proto.mesh = "Sphere";
  proto.SetSharedMaterial(std::make_shared<Material>("Feather"));
  proto.SetColor(Color(0.3f, 0.75f, 1.0f, 1.0f));
  proto.material(1).SetColor(Color::Green());

  MeshRenderer used;  // as a pool keeps it: detached from any object
  used.SetColor(Color::Red());
  used.material().SetFloat("_Glow", 2.0f);
  for (std::size_t i = 1; i <= 3; ++i) used.material(i).SetColor(Color::Blue());
  const Material* own = used.activeMaterial();
  const Material* slot = used.activeMaterial(1);
  ASSERT_TRUE(used.Renewable(proto));

  used.RenewFrom(proto);
  EXPECT_EQ(used.mesh, "Sphere");
  EXPECT_EQ(used.sharedMaterial(), proto.sharedMaterial());
  EXPECT_EQ(used.activeMaterial(), own);
  EXPECT_EQ(used.activeMaterial()->color(), Color(0.3f, 0.75f, 1.0f, 1.0f));
  EXPECT_FALSE(used.activeMaterial()->HasFloat("_Glow"));
  EXPECT_EQ(used.activeMaterial()->name(), "Feather (Instance) (Instance)");
  EXPECT_EQ(used.materialCount(), 2);
  EXPECT_EQ(used.activeMaterial(1), slot);
  EXPECT_EQ(used.activeMaterial(1)->color(), Color::Green());
  // Exactly what a copy of the template would be.
  MeshRenderer copy(proto);
  EXPECT_EQ(used.activeMaterial()->name(), copy.activeMaterial()->name());
  EXPECT_EQ(used.activeMaterial()->colors(), copy.activeMaterial()->colors());
}

}  // namespace
}  // namespace ff

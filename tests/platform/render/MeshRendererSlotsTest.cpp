// Material slots of a renderer: their own instances, copied apart, cleared with a new shared material.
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

}  // namespace
}  // namespace ff

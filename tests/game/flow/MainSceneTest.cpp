// The shipped main scene and templates: the managers are where the game looks for them, and the
// first level builds from the real layout with real bonus walls and effects.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/GameComponents.h"
#include "game/flow/SceneManager.h"
#include "game/ui/GUIManager.h"
#include "platform/assets/Resources.h"
#include "platform/assets/SceneAsset.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEmitter.h"
#include "platform/ui/WorldLabel.h"

namespace ff::test {
namespace {

class MainSceneTest : public EngineTest {};

TEST_F(MainSceneTest, BuildsTheFirstLevelFromTheShippedResources) {
  InstallGameServices(engine);
  engine.Service<Resources>().SetRoots({FF_TEST_GENERATED_RESOURCES, FF_TEST_RESOURCES});
  engine.Service<Resources>().Load<SceneAsset>("Scenes/Main")->Instantiate(scene);
  Frame();

  for (const char* tag : {"SceneManager", "LevelManager", "GUIManager", "AudioManager", "AnimationManager", "VCAM",
                          "MainCamera"}) {
    EXPECT_NE(scene.FindWithTag(tag), nullptr) << tag;
  }
  EXPECT_NE(scene.Find("SceneManager"), nullptr);
  SceneObject* inAir = scene.FindWithTag("InAirVfx");
  ASSERT_NE(inAir, nullptr);
  EXPECT_NE(inAir->GetComponent<ParticleEmitter>(), nullptr);
  EXPECT_EQ(inAir->transform().parent(), &scene.FindWithTag("MainCamera")->transform());
  EXPECT_EQ(engine.screen().renderWidth(), 720);

  auto* sm = scene.FindWithTag("SceneManager")->GetComponent<SceneManager>();
  ASSERT_TRUE(sm->world);
  EXPECT_EQ(sm->layout(), 1);
  ASSERT_TRUE(sm->player);
  EXPECT_GE(sm->enemies.size(), 3u);
  ASSERT_EQ(sm->bonusWalls.size(), 9u);
  const SceneObject& wall = *sm->bonusWalls[4];
  EXPECT_EQ(wall.GetComponentInChildren<WorldLabel>(true)->text, "x6");
  EXPECT_NE(wall.transform().Find("Circle")->gameObject().GetComponent<MeshRenderer>(), nullptr);
  // The level map appears over a few frames.
  GUIManager* gui = scene.FindWithTag("GUIManager")->GetComponent<GUIManager>();
  for (int i = 0; i < 600 && gui->guiActiveState != UIState::MainMenu; ++i) engine.Frame(1.0 / 60.0);
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
}

}  // namespace
}  // namespace ff::test

// Every level layout as the renderer gathers it: the layout's own mood colours the sky, the fog and
// each of the four parts of every road and column, and the four layouts do not look alike.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "GameFixture.h"
#include "app/DesktopRuntime.h"
#include "game/presentation/LevelMood.h"
#include "platform/core/SceneObject.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"

namespace ff {
namespace {

// Spawns one level prefab at a time, takes the expected colours from the LevelMood on its root,
// and compares them with the engine's RenderSettings and with the opaque batches RenderSystem
// gathers. CountTagged walks the scene tree to say how many roads and columns should be drawn, so
// the renderer is checked against a count it had no part in. Each pass destroys its level and runs
// a frame before the next spawn, because leftover objects would spoil the following layout's
// counts.
class LevelLook : public test::GameFixture {
 protected:
  void SetUp() override { app::InstallRenderer(engine); }

  // Counts the object itself and then its whole subtree, so tagged objects nested under tagged
  // ones count too: a tagged root with two tagged children gives 3.
  int CountTagged(SceneObject& o, const char* tag) {
    int n = o.CompareTag(tag) ? 1 : 0;
    for (Transform* c : o.transform().children()) n += CountTagged(c->gameObject(), tag);
    return n;
  }
};

TEST_F(LevelLook, EachLayoutsMoodReachesSkyFogAndEveryPartOfItsRoads) {
  // Holds red, green and blue but no alpha, so skies that differ only in alpha count as one.
  std::set<std::tuple<float, float, float>> skies;
  for (int layout = 1; layout <= 4; ++layout) {
    SCOPED_TRACE("layout " + std::to_string(layout));
    SceneObject& level = Spawn("Prefabs/Levels/Level" + std::to_string(layout));
    const LevelMood* mood = level.GetComponent<LevelMood>();
    ASSERT_NE(mood, nullptr) << "the layout's root carries no mood";

    const RenderSettings& settings = engine.Service<RenderSettings>();
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogColor, mood->fogColor);
    EXPECT_EQ(settings.skybox().GetColor(RenderSettings::SkyTop), mood->moodMain);
    EXPECT_EQ(settings.skybox().GetColor(RenderSettings::SkyBottom), mood->skyBottomColor);
    const Color sky = mood->moodMain;
    skies.insert({sky.r, sky.g, sky.b});

    // Slot order of the road meshes: sides, underside, walking surface, edge band.
    const Color slots[4] = {mood->platformMiddle, mood->platformBottom, mood->platformTop, mood->platformLine};
    const int roads = CountTagged(level, "Platform"), columns = CountTagged(level, "Tower");
    ASSERT_GT(roads, 0);
    const RenderFrame& frame = engine.Service<RenderSystem>().Gather();
    int drawnRoads = 0, drawnColumns = 0;
    std::set<int> slotsSeen;
    for (const DrawBatch& b : frame.opaque) {
      if (b.mesh->name != "Platform" && b.mesh->name != "Tower") continue;
      const int slot = b.mesh->parts[b.part].slot;
      slotsSeen.insert(slot);
      // One object is drawn once for each slot, so only slot 2 is counted: 10 roads make 40
      // instances over four slots but add 10 here. The conditional picks which of the two counters
      // grows.
      if (slot == 2) (b.mesh->name == "Platform" ? drawnRoads : drawnColumns) += static_cast<int>(b.instances.size());
      for (const RenderInstance& i : b.instances) {
        ASSERT_EQ(i.color, slots[slot]) << b.mesh->name << " slot " << slot;
        ASSERT_GT(i.dim.a, 0.0f) << "no dim colour on " << b.mesh->name << " slot " << slot;
        // The dim colour may not be brighter in total than the full one. The small margin lets a
        // black part pass, where both sums are 0.
        ASSERT_LT(i.dim.r + i.dim.g + i.dim.b, i.color.r + i.color.g + i.color.b + 1e-6f);
      }
    }
    // The loop checks only what was drawn, so a slot that was never drawn would go unnoticed
    // without this.
    EXPECT_EQ(slotsSeen, (std::set<int>{0, 1, 2, 3}));
    EXPECT_EQ(drawnRoads, roads);
    EXPECT_EQ(drawnColumns, columns);

    scene.Destroy(level);
    Frame();
  }
  EXPECT_EQ(skies.size(), 4u) << "two layouts share a sky";
}

}  // namespace
}  // namespace ff

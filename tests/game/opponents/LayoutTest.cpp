// The four level layouts as the game loads them: every component they name is registered, they hold
// what the session, the runners and the bots look up, and the bots race on layout 1 when played.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameFixture.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "game/opponents/Bot.h"
#include "game/opponents/Bumper.h"
#include "game/opponents/Enemy.h"
#include "game/opponents/RevealZone.h"
#include "game/services/EventLog.h"
#include "game/services/TransformExtensions.h"
#include "platform/anim/Animator.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Collider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldLabel.h"

namespace ff::test {
namespace {

const Vec3 PlayerSpawn{6.0f, 0.01f, -9.0f};

class LayoutTest : public GameFixture, public ::testing::WithParamInterface<int> {
 protected:
  SceneObject& World() { return Spawn("Prefabs/Levels/Level" + std::to_string(GetParam())); }
  static std::vector<SceneObject*> Tagged(SceneObject& world, const char* tag) {
    return TransformExtensions::FindObjectsWithTag(world.transform(), tag);
  }
};

TEST_P(LayoutTest, HoldsEveryCourseObjectTheGameLooksUp) {
  SceneObject& world = World();  // throws on an unregistered component or malformed content

  for (const char* tag : {"Platform", "Tower", "Coin", "Wing", "Multiplier", "SpeedBooster", "Trap"}) {
    EXPECT_FALSE(Tagged(world, tag).empty()) << "no object tagged " << tag;
  }
  ASSERT_EQ(Tagged(world, "FinishLine").size(), 1u);
  SceneObject& finish = *Tagged(world, "FinishLine")[0];
  ASSERT_NE(finish.GetComponent<Collider>(), nullptr);
  EXPECT_TRUE(finish.GetComponent<Collider>()->isTrigger());
  // More than 30 s of running at ground speed lies between the spawn point and the line.
  EXPECT_GT(finish.transform().position().z - PlayerSpawn.z, 30.0f * 12.0f);

  // Gates are read back from their names: both kinds, each with a whole number.
  bool multiplier = false, adder = false;
  for (SceneObject* gate : Tagged(world, "Multiplier")) {
    const std::string& name = gate->name();
    const std::string word = name.rfind("Multiplier", 0) == 0 ? "Multiplier" : "Adder";
    ASSERT_EQ(name.rfind(word, 0), 0u) << name;
    const std::string digits = name.substr(word.size());
    ASSERT_FALSE(digits.empty()) << name;
    EXPECT_EQ(digits.find_first_not_of("0123456789"), std::string::npos) << name;
    (word == "Adder" ? adder : multiplier) = true;
    EXPECT_TRUE(gate->GetComponent<Collider>()->isTrigger()) << name;
  }
  EXPECT_TRUE(multiplier);
  EXPECT_TRUE(adder);

  // Pickups are triggers the runners pass through; traps are met as solids.
  for (const char* tag : {"Coin", "Wing", "SpeedBooster"}) {
    for (SceneObject* o : Tagged(world, tag)) {
      ASSERT_NE(o->GetComponent<Collider>(), nullptr) << tag;
      EXPECT_TRUE(o->GetComponent<Collider>()->isTrigger()) << tag;
    }
  }
  for (SceneObject* o : Tagged(world, "Wing")) EXPECT_NE(o->GetComponent<Weapon>(), nullptr);
  for (SceneObject* o : Tagged(world, "Trap")) EXPECT_FALSE(o->GetComponent<Collider>()->isTrigger());
}

TEST_P(LayoutTest, TheStartPlatformCarriesThePlayerSpawnPoint) {
  SceneObject& world = World();
  SceneObject* start = nullptr;
  for (SceneObject* o : Tagged(world, "Platform")) {
    if (o->name() == "StartPlatform") {
      EXPECT_EQ(start, nullptr) << "two start platforms";
      start = o;
    }
  }
  ASSERT_NE(start, nullptr);
  const Bounds b = start->GetComponent<Collider>()->bounds();
  EXPECT_GE(PlayerSpawn.x, b.min.x);
  EXPECT_LE(PlayerSpawn.x, b.max.x);
  EXPECT_GE(PlayerSpawn.z, b.min.z);
  EXPECT_LE(PlayerSpawn.z, b.max.z);
  // Within the ground test's reach, and not inside the platform.
  EXPECT_GE(PlayerSpawn.y, b.max.y);
  EXPECT_LT(PlayerSpawn.y - b.max.y, CharMovement::GroundDistance);
}

TEST_P(LayoutTest, BotsAreBuiltAsLevelConstructionExpects) {
  SceneObject& world = World();
  const std::vector<SceneObject*> bots = Tagged(world, "Enemy");
  EXPECT_GE(bots.size(), 3u);
  EXPECT_LE(bots.size(), 5u);
  for (SceneObject* bot : bots) {
    SCOPED_TRACE(bot->name());
    EXPECT_NE(bot->GetComponent<Bot>(), nullptr);
    EXPECT_NE(bot->GetComponent<CharMovement>(), nullptr);
    EXPECT_NE(bot->GetComponent<CharAnimator>(), nullptr);
    EXPECT_NE(bot->GetComponent<Animator>(), nullptr);
    // The collector sits on a child of the root, so the session's KillBot gets the root from it.
    CharCollecter* collecter = bot->GetComponentInChildren<CharCollecter>(true);
    ASSERT_NE(collecter, nullptr);
    EXPECT_NE(&collecter->gameObject(), bot);
    EXPECT_EQ(collecter->transform().parent(), &bot->transform());
    // The collector looks for its sticks and its renderer below itself, not below the racer's root.
    for (const char* stick : {"LeftStick", "RightStick", "LeftStickPoint", "RightStickPoint"}) {
      EXPECT_EQ(TransformExtensions::FindObjectsWithTag(collecter->transform(), stick).size(), 1u) << stick;
    }
    EXPECT_NE(collecter->gameObject().GetComponentInChildren<MeshRenderer>(true), nullptr);
    EXPECT_NE(bot->GetComponentInChildren<WorldLabel>(true), nullptr);
    for (const char* part : {"WingAnimator", "KanatTrailLeft", "KanatTrailRight", "SpeedVfx", "LeftStick",
                             "RightStick", "LeftStickPoint", "RightStickPoint"}) {
      EXPECT_EQ(TransformExtensions::FindObjectsWithTag(bot->transform(), part).size(), 1u) << part;
    }
    bool sensing = false;
    for (Collider* c : bot->GetComponentsInChildren<Collider>(true)) sensing = sensing || c->isTrigger();
    EXPECT_TRUE(sensing) << "no trigger volume to sense wings with";
    // Standing on the start platform beside the player.
    EXPECT_NEAR(bot->transform().position().y, PlayerSpawn.y, 1e-4f);
  }
}

// The chasers come in from layout 2 on, big ones in the later layouts; each layout that has them
// also has a bumper to knock them away, and somewhere a reveal zone keeps some hidden until the
// player comes near. Enemies are not tagged as racers, or level construction would make bots of them.
class LayoutContentTest : public GameFixture {};

TEST_F(LayoutContentTest, ChasersRevealZonesBumpersAndMoodsAsTheProgressionWants) {
  struct Expect {
    int layout;
    bool enemies, big;
  } table[] = {{1, false, false}, {2, true, false}, {3, true, true}, {4, true, true}};
  int revealZones = 0;
  std::vector<Color> moods;
  for (const Expect& e : table) {
    SceneObject& world = Spawn("Prefabs/Levels/Level" + std::to_string(e.layout));
    SCOPED_TRACE(world.name());
    const std::vector<Enemy*> enemies = world.GetComponentsInChildren<Enemy>(true);
    EXPECT_EQ(!enemies.empty(), e.enemies);
    bool big = false;
    for (Enemy* enemy : enemies) {
      big = big || enemy->isBig;
      EXPECT_FALSE(enemy->gameObject().CompareTag("Enemy")) << "a chaser would be turned into a bot";
    }
    EXPECT_EQ(big, e.big);
    EXPECT_EQ(!world.GetComponentsInChildren<Bumper>(true).empty(), e.enemies);
    for (RevealZone* zone : world.GetComponentsInChildren<RevealZone>(true)) {
      ++revealZones;
      ASSERT_NE(zone->gameObject().GetComponent<Collider>(), nullptr);
      EXPECT_TRUE(zone->gameObject().GetComponent<Collider>()->isTrigger());
      EXPECT_FALSE(zone->gameObject().GetComponentsInChildren<Enemy>(true).empty()) << "a zone with nothing to raise";
    }
    // The roads carry the layout's mood colour.
    const std::vector<SceneObject*> roads = TransformExtensions::FindObjectsWithTag(world.transform(), "Platform");
    ASSERT_GT(roads.size(), 1u);
    for (SceneObject* road : roads) {
      if (road->name() == "StartPlatform") continue;
      MeshRenderer* r = road->GetComponentInChildren<MeshRenderer>(true);
      ASSERT_NE(r, nullptr);
      moods.push_back(r->GetColor());
      break;
    }
  }
  EXPECT_GE(revealZones, 1);
  ASSERT_EQ(moods.size(), 4u);
  for (std::size_t i = 0; i < moods.size(); ++i) {
    for (std::size_t j = i + 1; j < moods.size(); ++j) EXPECT_NE(moods[i], moods[j]) << i << " and " << j;
  }
}

// Layout 1 is the first level a new player meets; run straight ahead, it must reach the finish line,
// and its bots must race: sense and collect wings through their trigger volumes, steer, touch roads.
class FirstLayoutPlayTest : public GameFixture {};

TEST_F(FirstLayoutPlayTest, RunStraightThePlayerReachesTheFinishWhileTheBotsRace) {
  LoadMainScene();
  Frames(3);
  std::vector<SceneObject*> bots = scene.FindObjectsWithTag("Enemy");
  ASSERT_GE(bots.size(), 3u);
  std::vector<Ref<SceneObject>> botRefs(bots.begin(), bots.end());
  std::vector<float> startZ;
  for (SceneObject* b : bots) startZ.push_back(b->transform().position().z);

  ASSERT_TRUE(WaitForMenu());
  Tap(ScreenCenter());
  Frames(2);  // a frame may pass without a physics step, and only a step reads the press
  Seconds(3.0);
  std::size_t marked = 0;
  for (std::size_t i = 0; i < botRefs.size(); ++i) {
    ASSERT_TRUE(botRefs[i]) << "a bot was knocked out on the start platform";
    EXPECT_GT(botRefs[i]->transform().position().z - startZ[i], 20.0f) << botRefs[i]->name();
    const Bot& driver = *botRefs[i]->GetComponent<Bot>();
    EXPECT_NE(driver.LastRotation(), Bot::NoHeading);
    marked += driver.MarkedRoads().size();
    // A wing taken onto a stick stops touching the volume; it must not stay a goal to head for.
    for (const Ref<SceneObject>& w : driver.TargetWings()) {
      EXPECT_EQ(w->transform().parent()->gameObject().name(), "Pickups") << "a carried wing is still sensed";
    }
  }
  EXPECT_GT(marked, 0u);

  bool botCollected = false;
  for (const EventLog::Event* e : events().Named("wings")) {
    botCollected = botCollected || (e->String("runner").rfind("Bot", 0) == 0 && e->Int("delta") > 0);
  }
  EXPECT_TRUE(botCollected) << "no bot picked up a wing";

  EXPECT_TRUE(RunUntil([this] { return events().Count("bonus_stage") > 0; }, 60.0));
  EXPECT_EQ(events().Count("death"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& info) { return "Level" + std::to_string(info.param); });

}  // namespace
}  // namespace ff::test

// The four level layouts as the game loads them: every component they name is registered, they hold
// what the session, the runners and the bots look up, and the bots race on layout 1 when played.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "game/flow/SceneManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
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
  // A runner's ground test asks the statics alone, so no road or tower may belong to a body.
  for (const char* tag : {"Platform", "Tower"}) {
    for (SceneObject* o : Tagged(world, tag)) {
      for (Collider* c : o->GetComponentsInChildren<Collider>(true)) {
        EXPECT_EQ(c->attachedRigidbody(), nullptr) << tag << " " << o->name() << " has a body";
      }
    }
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

// Each layout as the game builds it, waiting in the main menu: nothing the runners stand in is taken
// before the first touch, and every chaser is still there (the layouts descend, so a fixed removal
// height once took most of them on the first step). Then, played: a chaser that falls off the course
// removes itself below the level's finish line, as the player dies there, and says so.
class LayoutInMenuTest : public GameFixture, public ::testing::WithParamInterface<int> {};

TEST_P(LayoutInMenuTest, NothingIsTakenAndNoChaserLeavesBeforeTheFirstTouch) {
  store().SetInt(PlayerPreferences::LEVEL, GetParam());
  LoadMainScene();
  ASSERT_TRUE(WaitForMenu());
  SceneObject* world = FindWithTag("SceneManager")->GetComponent<SceneManager>()->world.Get();
  ASSERT_NE(world, nullptr);
  const std::size_t chasers = world->GetComponentsInChildren<Enemy>(true).size();
  Seconds(2.0);
  EXPECT_EQ(events().Count("coin"), 0u);
  for (const EventLog::Event* e : events().Named("wings")) {
    EXPECT_LE(e->Int("delta"), 0) << e->String("runner") << " took a wing in the menu";
  }
  EXPECT_EQ(events().Count("enemy_removed"), 0u);
  EXPECT_EQ(world->GetComponentsInChildren<Enemy>(true).size(), chasers);
  const float finishY = FindWithTag("FinishLine")->transform().position().y;
  for (Enemy* e : world->GetComponentsInChildren<Enemy>(true)) {
    EXPECT_FLOAT_EQ(e->depthLimit, finishY - Enemy::DepthBelowFinishLine);
    EXPECT_GT(e->transform().position().y, e->depthLimit);
  }
  // One pushed off the course goes when it passes that height, not before.
  Enemy* waiting = nullptr;  // hidden ones wait still below the course for their reveal
  for (Enemy* e : world->GetComponentsInChildren<Enemy>(true)) {
    if (waiting == nullptr && e->state != EnemyState::Disabled) waiting = e;
  }
  if (waiting == nullptr) return;
  Enemy& faller = *waiting;
  const float limit = faller.depthLimit;
  Ref<SceneObject> fallerRef(faller.gameObject());
  faller.transform().SetPosition(Vec3(500.0f, limit + 5.0f, 0.0f));
  Frames(2);
  EXPECT_TRUE(fallerRef);
  EXPECT_TRUE(RunUntil([&] { return !fallerRef; }, 5.0));
  const EventLog::Event* removed = events().Last("enemy_removed");
  ASSERT_NE(removed, nullptr);
  EXPECT_LT(removed->Float("height"), limit);
  EXPECT_GT(removed->Float("height"), limit - 5.0f);
}

// Missing every bonus wall ends the level by a fall, so the content must be fair: a runner that flies
// straight on after the line (in the middle of the line or a few units to a side) meets a wall on
// foot, over the bonus field, in at least 95 of 100 layouts of the walls.
TEST_P(LayoutInMenuTest, FlyingStraightOnAfterTheLineMeetsAWall) {
  store().SetInt(PlayerPreferences::LEVEL, GetParam());
  LoadMainScene();
  Frames(2);
  SceneManager& sm = *FindWithTag("SceneManager")->GetComponent<SceneManager>();
  const Vec3 f = sm.finishLine->transform().position();
  SceneObject* field = Find("BonusField");
  ASSERT_NE(field, nullptr);
  const float fieldEnd = field->GetComponent<Collider>()->bounds().max.z;
  constexpr float RunnerRadius = 0.5f;
  int met = 0, runs = 0;
  for (std::uint64_t seed = 1; seed <= 200; ++seed) {
    for (Ref<SceneObject>& wall : sm.bonusWalls) scene.Destroy(*wall);
    engine.random().Seed(seed);
    sm.SetupWinStage();
    for (float side : {-6.0f, 0.0f, 6.0f}) {
      bool hit = false;
      for (Ref<SceneObject>& wall : sm.bonusWalls) {
        const Bounds b = wall->GetComponent<Collider>()->bounds();
        hit = hit || (b.min.z < fieldEnd && b.min.x - RunnerRadius < f.x + side && f.x + side < b.max.x + RunnerRadius);
      }
      met += hit ? 1 : 0;
      ++runs;
    }
  }
  std::printf("layout %d: flying straight on meets a wall over the field in %d of %d runs\n", GetParam(), met,
              runs);
  EXPECT_GE(met * 100, runs * 95);
}

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutInMenuTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& testCase) { return "Level" + std::to_string(testCase.param); });

INSTANTIATE_TEST_SUITE_P(Layouts, LayoutTest, ::testing::Values(1, 2, 3, 4),
                         [](const ::testing::TestParamInfo<int>& testCase) { return "Level" + std::to_string(testCase.param); });

}  // namespace
}  // namespace ff::test

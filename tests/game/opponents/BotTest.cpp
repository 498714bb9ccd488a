// The racing bot's driver: heading maths, the 2-degree hand-over rule, goal choice and wing sensing,
// on small scenes built in code with the driver's callbacks called step by step.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "game/opponents/Bot.h"
#include "game/opponents/EnemyNames.h"
#include "platform/physics/BoxCollider.h"

namespace ff {

// Reaches the driver's private steps so a test can run them one at a time.
class BotTestAccess {
 public:
  static void Start(Bot& b) { b.OnStart(); }
  static void Step(Bot& b) { b.PhysicsStep(); }
  static void Enter(Bot& b, Collider& c) { b.OnTriggerEnter(c); }
  static void Exit(Bot& b, Collider& c) { b.OnTriggerExit(c); }
  static float Direction(const Bot& b, const SceneObject& t) { return b.GetDirection(t); }
  static void SetRotation(Bot& b, float r) { b.SetRotation(r); }
  static void ClearGoal(Bot& b) { b.nextPlatform.Reset(); }
  static void SetSkill(Bot& b, float s) { b.skill = s; }
};

namespace {

using Access = BotTestAccess;

class BotTest : public test::EngineTest {
 protected:
  // The movement stays disabled: these tests watch only the heading the driver hands it.
  BotTest() : botObject(scene.CreateObject("Bot")) {
    movement = &botObject.AddComponent<CharMovement>();
    movement->SetEnabled(false);
    bot = &botObject.AddComponent<Bot>();
  }

  SceneObject& Make(const std::string& name, const std::string& tag, Vec3 pos) {
    SceneObject& o = scene.CreateObject(name);
    o.SetTag(tag);
    o.transform().SetPosition(pos);
    o.AddComponent<BoxCollider>();
    return o;
  }
  SceneObject& Wing(Vec3 pos) {
    SceneObject& o = Make("Wing", "Wing", pos);
    o.AddComponent<Weapon>().SetEnabled(false);
    return o;
  }
  Collider& Col(SceneObject& o) { return *o.GetComponent<Collider>(); }

  // First activation happens in a frame without a physics step, so each test steps by hand.
  void Begin() { Frame(0.0); }
  void Step() { Access::Step(*bot); }
  float Heading() const { return movement->targetRotation; }
  float To(const SceneObject& t) const { return Access::Direction(*bot, t); }

  SceneObject& botObject;
  CharMovement* movement = nullptr;
  Bot* bot = nullptr;
};

TEST_F(BotTest, HeadingIsMeasuredFromPlusZTowardsPlusXIgnoringHeight) {
  struct Case {
    Vec3 target;
    float heading;
  };
  const Case cases[] = {
      {{0, 0, 10}, 0.0f},   {{10, 0, 0}, 90.0f},   {{0, 0, -10}, 180.0f}, {{-10, 0, 0}, 270.0f},
      {{5, 0, 5}, 45.0f},   {{-5, 0, 5}, 315.0f},  {{5, -80, 5}, 45.0f},  {{-1, 0, -1000}, 180.0573f},
  };
  botObject.transform().SetPosition({3, 50, 7});
  for (const Case& c : cases) {
    SceneObject& t = Make("T", "Untagged", Vec3(3, 50, 7) + c.target);
    const float h = To(t);
    EXPECT_NEAR(h, c.heading, 1e-3f) << c.target.x << "," << c.target.y << "," << c.target.z;
    EXPECT_GE(h, 0.0f);
    EXPECT_LT(h, 360.0f);
  }
}

TEST_F(BotTest, HeadingsWithinTwoDegreesOfTheLastOneAreNotHandedOver) {
  struct Case {
    float offered;
    float handedOver;  // what the movement follows afterwards
  };
  // The first always passes (the driver starts at -1000); the difference is plain, never wrapped.
  const Case sequence[] = {
      {10.0f, 10.0f},   {12.0f, 10.0f},  {8.0f, 10.0f},   {12.01f, 12.01f},
      {10.0f, 10.0f},   {359.0f, 359.0f}, {1.0f, 1.0f},   {-0.5f, 1.0f},
  };
  Begin();
  EXPECT_EQ(Heading(), -1.0f);
  for (const Case& c : sequence) {
    Access::SetRotation(*bot, c.offered);
    EXPECT_FLOAT_EQ(Heading(), c.handedOver) << "offered " << c.offered;
    EXPECT_FLOAT_EQ(bot->LastRotation(), c.handedOver);
  }
}

TEST_F(BotTest, GoalIsTheNearestPlatformWellBelowAndNotFartherFromTheFinish) {
  botObject.transform().SetPosition({0, 100, 0});
  SceneObject& finish = Make("Finish", "FinishLine", {0, 0, 500});
  Make("TooHigh", "Platform", {0, 80.5f, 10});         // only 19.5 below
  Make("Behind", "Platform", {0, 10, -30});            // farther from the finish than the bot
  Make("StartPlatform", "Platform", {0, 10, 5});       // never a goal
  SceneObject& exact = Make("Exact", "Platform", {0, 80, 60});  // exactly 20 below: eligible
  SceneObject& later = Make("Later", "Platform", {0, 50, 200});
  SceneObject& deeper = Make("Deeper", "Platform", {0, -40, 300});
  Begin();

  // With no towers at all, whatever the draw, the platforms are searched.
  const std::vector<SceneObject*> expected{&exact, &later, &deeper, &finish};
  for (SceneObject* goal : expected) {
    Step();
    ASSERT_EQ(bot->NextPlatform(), goal);
    EXPECT_FLOAT_EQ(Heading(), To(*goal));
    Access::Enter(*bot, Col(*goal));
    if (goal != &finish) {
      EXPECT_EQ(bot->NextPlatform(), nullptr) << "touching a new road clears the goal";
    }
  }
  ASSERT_EQ(bot->MarkedRoads().size(), 3u);
  EXPECT_EQ(bot->MarkedRoads()[0], &exact);
  EXPECT_EQ(bot->MarkedRoads()[2], &deeper);
}

// The course is read while the bot is made (to size its lists) and again at its first activation:
// what it drives on is the course as it stands then, not as it stood when the bot was made.
TEST_F(BotTest, TheCourseIsTheOneStandingAtTheFirstActivation) {
  Make("Finish", "FinishLine", {0, 0, 500});
  SceneObject& gone = Make("Gone", "Platform", {0, 60, 40});
  SceneObject& other = scene.CreateObject("Other");
  other.transform().SetPosition({0, 100, 0});
  other.AddComponent<CharMovement>().SetEnabled(false);
  Bot& late = other.AddComponent<Bot>();  // made with "Gone" on the course
  gone.SetActive(false);
  SceneObject& added = Make("Added", "Platform", {0, 60, 80});
  Begin();
  Access::Step(late);
  EXPECT_EQ(late.NextPlatform(), &added);
}

TEST_F(BotTest, FinishLineIsAimedAtOnceAndKeptUntilANewRoadIsTouched) {
  botObject.transform().SetPosition({0, 100, 0});
  SceneObject& finish = Make("Finish", "FinishLine", {40, 0, 400});
  // Eligible, but farther from the bot than the finish line is: the finish line wins.
  SceneObject& remote = Make("Remote", "Platform", {-390, 0, 380});
  Begin();
  Step();
  ASSERT_EQ(bot->NextPlatform(), &finish);
  const float aimed = Heading();
  EXPECT_FLOAT_EQ(aimed, To(finish));

  botObject.transform().SetPosition({-60, 100, 0});  // well off the old line
  for (int i = 0; i < 5; ++i) Step();
  EXPECT_FLOAT_EQ(Heading(), aimed);

  // Touching the platform clears the goal, and the next choice aims afresh.
  Access::Enter(*bot, Col(remote));
  Step();
  EXPECT_EQ(bot->NextPlatform(), &finish);
  EXPECT_FLOAT_EQ(Heading(), To(finish));
  EXPECT_NE(Heading(), aimed);
  // A road touched again changes nothing.
  Access::Enter(*bot, Col(remote));
  EXPECT_EQ(bot->NextPlatform(), &finish);
  EXPECT_EQ(bot->MarkedRoads().size(), 1u);
}

TEST_F(BotTest, TheDrawDecidesWhichArrayIsSearchedFirstAndTheOtherOnlyWhenItHasNothing) {
  botObject.transform().SetPosition({0, 100, 0});
  Make("Finish", "FinishLine", {0, 0, 1000});
  SceneObject& platform = Make("P", "Platform", {0, 50, 60});
  SceneObject& tower = Make("T", "Tower", {0, 50, 30});  // nearer than the platform
  Begin();

  int platformFirst = 0;
  int towerFirst = 0;
  for (std::uint64_t seed = 1; seed <= 40; ++seed) {
    engine.random().Seed(seed);
    Random probe = engine.random();
    const bool expectPlatform = probe.Range(0, 10) < 4;
    Access::ClearGoal(*bot);
    Step();
    EXPECT_EQ(bot->NextPlatform(), expectPlatform ? &platform : &tower) << "seed " << seed;
    (expectPlatform ? platformFirst : towerFirst)++;
  }
  // Both orders came up, so both branches were checked.
  EXPECT_GT(platformFirst, 0);
  EXPECT_GT(towerFirst, 0);
}

TEST_F(BotTest, SensedWingsAreFetchedInOrderOfEntryNotByDistance) {
  botObject.transform().SetPosition({0, 50, 0});
  Make("Finish", "FinishLine", {0, 0, 500});
  SceneObject& road = Make("Road", "Platform", {30, 0, 100});
  SceneObject& farWing = Wing({-20, 50, 40});
  SceneObject& nearWing = Wing({5, 50, 5});
  Begin();
  Step();
  ASSERT_EQ(bot->NextPlatform(), &road);

  Access::Enter(*bot, Col(farWing));
  Access::Enter(*bot, Col(nearWing));
  Step();
  EXPECT_FLOAT_EQ(Heading(), To(farWing));
  Access::Exit(*bot, Col(farWing));
  Step();
  EXPECT_FLOAT_EQ(Heading(), To(nearWing));
  // The goal chosen before stays set while wings are fetched; it is steered to again afterwards.
  Access::Exit(*bot, Col(nearWing));
  EXPECT_TRUE(bot->TargetWings().empty());
  Step();
  EXPECT_EQ(bot->NextPlatform(), &road);
  EXPECT_FLOAT_EQ(Heading(), To(road));
}

TEST_F(BotTest, AfterAWingTheFinishLineGoalIsNotAimedAtAgain) {
  botObject.transform().SetPosition({0, 10, 0});
  SceneObject& finish = Make("Finish", "FinishLine", {0, 0, 500});
  SceneObject& wing = Wing({20, 10, 20});
  Begin();
  Step();
  ASSERT_EQ(bot->NextPlatform(), &finish);
  Access::Enter(*bot, Col(wing));
  Step();
  Access::Exit(*bot, Col(wing));
  Step();
  // The finish line keeps the heading it was last given: the one towards the wing.
  EXPECT_EQ(bot->NextPlatform(), &finish);
  EXPECT_FLOAT_EQ(Heading(), 45.0f);
}

TEST_F(BotTest, AWingDestroyedWhileSensedIsDroppedAndTheNextOneFetched) {
  botObject.transform().SetPosition({0, 10, 0});
  SceneObject& finish = Make("Finish", "FinishLine", {0, 0, 500});
  SceneObject& first = Wing({-30, 10, 30});
  SceneObject& second = Wing({30, 10, 30});
  Begin();
  Access::Enter(*bot, Col(first));
  Access::Enter(*bot, Col(second));
  Step();
  EXPECT_FLOAT_EQ(Heading(), To(first));

  // Collected by another runner and shed, or knocked out with it: no trigger exit ever comes.
  scene.Destroy(first);
  Frame(0.0);
  ASSERT_EQ(bot->TargetWings().size(), 1u);
  EXPECT_EQ(bot->TargetWings()[0], &second);
  Step();
  EXPECT_FLOAT_EQ(Heading(), To(second));

  scene.Destroy(second);
  Frame(0.0);
  Step();
  EXPECT_TRUE(bot->TargetWings().empty());
  EXPECT_EQ(bot->NextPlatform(), &finish);
  EXPECT_FLOAT_EQ(Heading(), To(finish));
}



TEST_F(BotTest, TheLineToTheGoalIsKeptOnTheRoadAndClearOfTraps) {
  struct Case {
    const char* name;
    Vec3 finish;
    bool trap;  // a trap straight ahead on the road
    float width;
  };
  // The finish line lies 45 degrees off a narrow road's direction, or straight ahead on a course-wide
  // road behind a trap.
  const Case cases[] = {{"goal off the side", {300, 0, 300}, false, 10.0f},
                        {"trap ahead", {0, 0, 400}, true, 18.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (SceneObject* o : scene.RootObjects()) {
      if (o != &botObject) scene.Destroy(*o);
    }
    Frame(0.0);
    botObject.transform().SetPosition({0, 0.01f, 0});
    SceneObject& road = Make("Road", "Platform", {0, 0, 50});
    road.GetComponent<BoxCollider>()->SetSize({c.width, 1, 120});
    road.GetComponent<BoxCollider>()->SetCenter({0, -0.5f, 0});
    SceneObject& finish = Make("Finish", "FinishLine", c.finish);
    SceneObject* trap = c.trap ? &Make("Trap", "Trap", {0, 0, 6}) : nullptr;
    if (trap != nullptr) trap->GetComponent<BoxCollider>()->SetSize({2.5f, 1.5f, 2.5f});
    Access::Start(*bot);
    Step();
    ASSERT_EQ(bot->NextPlatform(), &finish);
    const float handed = Heading();
    EXPECT_GT(std::fabs(handed - To(finish)), 2.0f) << "the straight line was taken";
    // Along the handed heading the bot stays over the road and wide of the trap for as far as even
    // the weakest bot looks.
    const float sx = std::sin(handed * 0.01745329f), sz = std::cos(handed * 0.01745329f);
    for (float d = 1.0f; d <= Bot::MinLookAhead; d += 1.0f) {
      const float x = sx * d, z = sz * d;
      EXPECT_LT(std::fabs(x), c.width * 0.5f) << "off the road at " << d;
      if (trap != nullptr) {
        EXPECT_FALSE(std::fabs(x) < 1.25f + 0.5f && std::fabs(z - 6.0f) < 1.25f + 0.5f) << d;
      }
    }
  }
}

TEST_F(BotTest, AWingItHasRunPastIsNotTurnedBackFor) {
  botObject.transform().SetPosition({0, 10, 0});
  SceneObject& finish = Make("Finish", "FinishLine", {0, 0, 500});
  SceneObject& behind = Wing({1, 10, -3});
  SceneObject& ahead = Wing({3, 10, 8});
  Begin();
  Access::Enter(*bot, Col(behind));
  Step();
  EXPECT_FLOAT_EQ(Heading(), To(finish));
  // Entered first but behind: the wing ahead is fetched instead.
  Access::Enter(*bot, Col(ahead));
  Step();
  EXPECT_FLOAT_EQ(Heading(), To(ahead));
  // Skill comes from the seeded random, so the same seed gives the same field of racers.
  EXPECT_GE(bot->Skill(), 0.0f);
  EXPECT_LE(bot->Skill(), 1.0f);
}

TEST_F(BotTest, AGateInSightIsSteeredForByAsFarAsTheBotsSkillSees) {
  struct Case {
    float skill;
    Vec3 gate;
    bool steersForIt;
  };
  // The best bot sees 30 units ahead, a middling one 15; a gate on a road below, or far off to the
  // side, is never on the line.
  const Case cases[] = {{1.0f, {5, 0, 20}, true},  {0.5f, {5, 0, 20}, false}, {0.5f, {3, 0, 12}, true},
                        {1.0f, {5, -25, 20}, false}, {1.0f, {20, 0, 10}, false}};
  botObject.transform().SetPosition({0, 0, 0});
  SceneObject& finish = Make("Finish", "FinishLine", {0, -10, 500});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gate.x + c.gate.y + c.gate.z + c.skill);
    SceneObject& gate = Make("Multiplier2", "Multiplier", c.gate);
    Access::Start(*bot);
    Access::SetSkill(*bot, c.skill);
    Access::SetRotation(*bot, 180.0f);  // so any heading the step picks is handed over
    Step();
    EXPECT_FLOAT_EQ(Heading(), c.steersForIt ? To(gate) : To(finish));
    scene.Destroy(gate);
    Frame(0.0);
    Access::ClearGoal(*bot);
  }
}

TEST_F(BotTest, OnlyWingItemsAreSensedAndEachEntryCountsUntilItsOwnExit) {
  botObject.transform().SetPosition({0, 10, 0});
  Make("Finish", "FinishLine", {0, 0, 500});
  SceneObject& coin = Make("Coin", "Coin", {10, 10, 10});
  SceneObject& wing = Wing({-10, 10, 10});
  Begin();
  Access::Enter(*bot, Col(coin));
  EXPECT_TRUE(bot->TargetWings().empty());
  // Two colliders of the bot (its sensing volume and its collector) both report the same wing.
  Access::Enter(*bot, Col(wing));
  Access::Enter(*bot, Col(wing));
  Access::Exit(*bot, Col(wing));
  Step();
  EXPECT_FLOAT_EQ(Heading(), To(wing));
  Access::Exit(*bot, Col(wing));
  EXPECT_TRUE(bot->TargetWings().empty());
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

using NameLabelTest = test::EngineTest;

// The name label turns its readable back to the camera wherever the camera is.
TEST_F(NameLabelTest, TurnsItsBackToTheMainCamera) {
  SceneObject& camera = scene.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  SceneObject& bot = scene.CreateObject("Bot");
  SceneObject& label = scene.CreateObject("NameLabel", &bot);
  label.transform().SetLocalPosition({0, 3, 0});
  label.AddComponent<EnemyNames>();
  struct Case {
    Vec3 cameraAt;
  };
  for (const Case& c : {Case{{0, 3, -10}}, Case{{10, 3, 0}}, Case{{-4, 9, 4}}}) {
    camera.transform().SetPosition(c.cameraAt);
    bot.transform().SetEulerAngles({0, 70, 0});  // the racer's own turn must not matter
    Frame();
    const Vec3 away = glm::normalize(label.transform().position() - c.cameraAt);
    EXPECT_NEAR(glm::dot(label.transform().forward(), away), 1.0f, 1e-4f);
  }
}

}  // namespace
}  // namespace ff

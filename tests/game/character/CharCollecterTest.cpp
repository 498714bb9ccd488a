// Pickups and wing stacks: gate arithmetic and timing, placement alternation and positions, the
// repeat guard, and delayed work whose runner or wings are gone by the time it runs.
#include <gmock/gmock.h>

#include "RunnerFixture.h"
#include "game/presentation/RunnerColors.h"
#include "platform/camera/FollowCamera.h"
#include "platform/render/MeshRenderer.h"

namespace ff::test {
namespace {

class CharCollecterTest : public RunnerTest {
 protected:
  void SetUp() override {
    RunnerTest::SetUp();
    player = &SpawnPlayer(Vec3(0.0f, 0.01f, 0.0f));
    Platform(0.0f);
    SceneObject& rig = scene.CreateObject("VCAM");  // the camera rig a trap's hit shakes
    rig.SetTag("VCAM");
    rig.AddComponent<FollowCamera>();
    Step();
  }
  // A trigger volume across the course at `z`; extra colliders of the same gate go to `alsoAt`.
  SceneObject& Gate(const char* tag, const char* name, float z, std::vector<float> alsoAt = {}) {
    SceneObject& g = scene.CreateObject(name);
    g.SetTag(tag);
    g.transform().SetPosition(Vec3(0.0f, 1.0f, z));
    g.AddComponent<BoxCollider>(Vec3(10.0f, 4.0f, 0.2f)).SetIsTrigger(true);
    for (float at : alsoAt) g.AddComponent<BoxCollider>(Vec3(10.0f, 4.0f, 0.2f), Vec3(0, 0, at - z)).SetIsTrigger(true);
    return g;
  }
  // Physics steps until the event log holds an event named `name`, or `seconds` pass.
  bool RunUntilLogged(const char* name, double seconds) {
    for (int i = 0; i < static_cast<int>(seconds / 0.02); ++i) {
      Step();
      if (!Log().Named(name).empty()) return true;
    }
    return false;
  }
  SceneObject* player = nullptr;
};

TEST_F(CharCollecterTest, GateAddsWingsByItsKindAndNumber) {
  struct Case {
    int wings;
    float amount;
    bool multiply;
    int added;
  };
  const Case cases[] = {{5, 3, true, 10}, {5, 4, false, 4}, {5, 1, true, 0}, {0, 3, true, 0}, {0, 4, false, 0}};
  for (const Case& c : cases) {
    while (collecter->ReleaseWing()) {
    }
    GiveWings(c.wings);
    const std::size_t texts = gui->floatingTexts().size();
    collecter->IncreaseWings(c.amount, c.multiply);
    for (int i = 0; i < 20; ++i) engine.Frame(0.01);
    EXPECT_EQ(collecter->WingCount(), c.wings + c.added) << c.wings << " " << c.amount;
    // With no wings there is nothing to multiply: no text either.
    ASSERT_EQ(gui->floatingTexts().size(), texts + (c.wings > 0 ? 1u : 0u));
    if (c.wings > 0) {
      EXPECT_FLOAT_EQ(gui->floatingTexts().back().amountToAdd, static_cast<float>(c.added));
    }
  }
}

TEST_F(CharCollecterTest, GateWingsArriveTwoHundredthsApart) {
  GiveWings(5);
  collecter->IncreaseWings(3.0f, true);
  std::vector<int> counts;
  for (int i = 0; i < 20; ++i) {
    engine.Frame(0.01);
    counts.push_back(collecter->WingCount());
  }
  // The i-th wing is due 0.02 * i after the gate: the first at once, never two in one hundredth,
  // the last (due 0.18) not before 0.17 and in place by 0.2.
  EXPECT_EQ(counts[0], 6);
  for (int i = 1; i < 20; ++i) EXPECT_LE(counts[i] - counts[i - 1], 1) << i;
  EXPECT_LT(counts[16], 15);
  EXPECT_EQ(counts[19], 15);
}

TEST_F(CharCollecterTest, WingsAlternateRightLeftAndSitAlongTheirStick) {
  GiveWings(4);
  const Transform& right = collecter->rightStick->transform();
  const Transform& left = collecter->leftStick->transform();
  const Vec3 rightPoint = collecter->rightStickPoint->transform().localPosition();
  const Vec3 leftPoint = collecter->leftStickPoint->transform().localPosition();
  for (int i = 0; i < 4; ++i) {
    const Transform& w = collecter->wings[i]->transform();
    const bool onRight = i % 2 == 0;
    EXPECT_EQ(w.parent(), onRight ? &right : &left) << i;
    const Vec3 expected = (onRight ? rightPoint : leftPoint) + Vec3(-static_cast<float>(i + 1) / 3.5f, 0, 0);
    EXPECT_LT(glm::length(w.localPosition() - expected), 1e-5f) << i;
  }
  // Shedding the newest (left, 4th) and taking a new one puts it back on that side and place.
  Ref<Weapon> shed = collecter->wings.back();
  const Vec3 place = shed->transform().localPosition();
  ASSERT_TRUE(collecter->ReleaseWing());
  EXPECT_EQ(shed->GetState(), WeaponState::DROPPED);
  EXPECT_EQ(shed->transform().parent(), nullptr);
  GiveWings(1);
  EXPECT_EQ(collecter->wings.back()->transform().parent(), &left);
  EXPECT_LT(glm::length(collecter->wings.back()->transform().localPosition() - place), 1e-5f);
  // A wing that is flying or dropped is not taken.
  EXPECT_FALSE(collecter->CollectWeapon(shed->gameObject()));
}

TEST_F(CharCollecterTest, AGateActsOnceUntilAnotherTriggerIsTouched) {
  GiveWings(2);
  session->state = SceneState::InGame;
  // Two colliders of one gate back to back, another gate, then the first gate's third collider.
  Gate("Multiplier", "Multiplier2", 2.0f, {2.6f, 10.0f});
  Gate("Multiplier", "Adder2", 6.0f);
  Step(75);  // 1.5 s at 12 per second: past z = 10
  ASSERT_GT(player->transform().position().z, 11.0f);
  const auto gates = Log().Named("gate");
  ASSERT_EQ(gates.size(), 3u);
  EXPECT_EQ(gates[0]->Int("after"), 4);
  EXPECT_EQ(gates[1]->Int("after"), 6);
  EXPECT_EQ(gates[2]->Int("after"), 12);
  EXPECT_EQ(collecter->WingCount(), 12);
}

TEST_F(CharCollecterTest, BoosterSwitchesOffLaterAndForgetsARunnerThatIsGone) {
  session->state = SceneState::InGame;
  Gate("SpeedBooster", "Booster", 1.0f);
  Step(10);
  ASSERT_TRUE(movement->isSpeedBoosted);
  Seconds(2.0);
  EXPECT_FALSE(movement->isSpeedBoosted);

  Gate("SpeedBooster", "Booster2", player->transform().position().z + 1.0f);
  Step(10);
  ASSERT_TRUE(movement->isSpeedBoosted);
  scene.Destroy(*player);
  Seconds(2.0);  // the switch-off finds no runner and does nothing
  EXPECT_EQ(scene.FindWithTag("Player"), nullptr);
}

// Two runners flashing at once: a booster taken by one while the other's gate flash runs. Neither
// cuts the other's flash short, and both end on their own colours (no runner is left at the flash
// colour, which made every runner look alike after the first gate).
TEST_F(CharCollecterTest, EachRunnerFlashesOnItsOwnAndEndsOnItsOwnColour) {
  session->state = SceneState::InGame;
  SceneObject& other = scene.Instantiate(*ResourceLoader::LoadPrefab(SceneManager::PlayerPrefabPath),
                                         Vec3(7.0f, 0.01f, 0.0f), Rotation::Identity());
  other.GetComponent<CharMovement>()->SetBot(false);
  other.GetComponent<CharCollecter>()->SetBot(true);
  RunnerColors::Paint(other, RunnerColors::Bot(0));
  MeshRenderer& mine = *player->GetComponentInChildren<MeshRenderer>(true);
  MeshRenderer& theirs = *other.GetComponentInChildren<MeshRenderer>(true);
  const Color own = mine.GetColor();
  Step();

  Gate("Multiplier", "Multiplier2", player->transform().position().z + 0.5f);  // x -5 to 5: the player's
  Step(10);
  ASSERT_NE(mine.GetColor(), own) << "the gate's flash did not start";
  SceneObject& booster = Gate("SpeedBooster", "Booster", other.transform().position().z + 1.0f);
  booster.transform().SetPosition(booster.transform().position() + Vec3(12.0f, 0.0f, 0.0f));  // x 7 to 17
  Step(15);
  ASSERT_TRUE(other.GetComponent<CharMovement>()->isSpeedBoosted);
  const Color during = mine.GetColor();
  Step(5);
  EXPECT_NE(mine.GetColor(), during) << "the other runner's flash froze the player's";
  Seconds(3.0);
  EXPECT_EQ(mine.GetColor(), own);
  EXPECT_EQ(theirs.GetColor(), RunnerColors::Bot(0));
}

// A trap's hit is seen: the player flashes red and the camera jolts, and both settle again.
TEST_F(CharCollecterTest, ATrapHitFlashesThePlayerAndJoltsTheCamera) {
  session->state = SceneState::InGame;
  MeshRenderer& playerLook = *player->GetComponentInChildren<MeshRenderer>(true);
  const Color own = playerLook.GetColor();
  SceneObject& trap = scene.CreateObject("Spikes");
  trap.SetTag("Trap");
  trap.transform().SetPosition(Vec3(0.0f, 1.0f, player->transform().position().z + 1.5f));
  trap.AddComponent<BoxCollider>(Vec3(4.0f, 2.0f, 0.5f));
  ASSERT_TRUE(RunUntilLogged("death", 2.0));
  Step(3);
  EXPECT_GT(animManager->NoiseAmplitude(), 0.0f);
  EXPECT_GT(playerLook.GetColor().r - playerLook.GetColor().g, own.r - own.g) << "no red flash";
  Seconds(1.0);
  EXPECT_EQ(animManager->NoiseAmplitude(), 0.0f);
  EXPECT_EQ(playerLook.GetColor(), own);
}

TEST_F(CharCollecterTest, PendingGateWingsOfADestroyedRunnerAddNothing) {
  GiveWings(5);
  collecter->IncreaseWings(3.0f, true);
  scene.Destroy(*player);
  Seconds(0.5);
  EXPECT_EQ(scene.FindWithTag("Wing"), nullptr);
}

TEST_F(CharCollecterTest, GateWingsAfterEveryWingWasShedStillLand) {
  GiveWings(1);
  collecter->IncreaseWings(2.0f, false);
  ASSERT_TRUE(collecter->ReleaseWing());  // before the first addition runs
  Seconds(0.2);
  ASSERT_EQ(collecter->WingCount(), 2);
  EXPECT_EQ(collecter->wings[0]->transform().parent(), &collecter->rightStick->transform());  // the shed wing's side
}

TEST_F(CharCollecterTest, AWingDestroyedOnItsStickStillFreesItsPlace) {
  GiveWings(2);
  scene.Destroy(collecter->wings.back()->gameObject());
  Step();
  EXPECT_TRUE(collecter->ReleaseWing());
  EXPECT_EQ(collecter->WingCount(), 1);
}

}  // namespace
}  // namespace ff::test

// Level construction and the finish line: what a built level holds, the bonus walls' layout, the
// bonus stage's reveals, the win stage, the camera offset from the wings and the racing position.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "FlowFixture.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "platform/math/Hsv.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/WorldLabel.h"

namespace ff::test {
namespace {

std::string LabelOf(const SceneObject& o) {
  const WorldLabel* label = o.GetComponentInChildren<WorldLabel>(true);
  return label != nullptr ? label->text : "<no label>";
}

TEST_F(FlowTest, BuildsThePlayerTheWorldAndNamedBots) {
  ASSERT_TRUE(sm->player);
  EXPECT_EQ(sm->player->tag(), "Player");
  EXPECT_EQ(sm->player->transform().parent(), nullptr);
  EXPECT_EQ(sm->player->transform().position(), Vec3(6.0f, 0.01f, -9.0f));
  EXPECT_EQ(sm->vcam->follow.Get(), sm->player.Get());
  EXPECT_EQ(sm->vcam->lookAt.Get(), sm->player.Get());
  EXPECT_FALSE(sm->movement->isBot);
  EXPECT_EQ(gui->_playerTransform.Get(), sm->player.Get());

  ASSERT_TRUE(sm->world);
  EXPECT_EQ(sm->world->name(), "Level1");
  EXPECT_EQ(sm->world->transform().position(), Vec3(0.0f));
  EXPECT_EQ(lm->currentLevel(), 1);
  EXPECT_EQ(sm->layout(), 1);

  // Depth-first, the nested bot last; three different names, each on its own label.
  ASSERT_EQ(sm->enemies.size(), 3u);
  const char* order[] = {"BotA", "BotB", "BotC"};
  std::set<std::string> names;
  for (int i = 0; i < 3; ++i) {
    SceneObject& bot = *sm->enemies[i];
    EXPECT_EQ(bot.name(), order[i]);
    EXPECT_TRUE(bot.GetComponent<CharMovement>()->isBot);
    EXPECT_TRUE(bot.GetComponentInChildren<CharCollecter>(true)->isBot);
    EXPECT_NE(LabelOf(bot), "Bot");
    names.insert(LabelOf(bot));
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_FALSE(sm->player->GetComponent<CharCollecter>()->isBot);

  // Layout 1's finish line stands at height 2.
  EXPECT_FLOAT_EQ(sm->movement->deathLimit, 2.0f - 50.0f);
  EXPECT_EQ(sm->enemies[0]->GetComponent<CharMovement>()->deathLimit, CharMovement().deathLimit);
}

// The chasers ask the mesh for paths from their first step on; a level must hand them its own mesh,
// not an empty one nor the previous level's.
TEST_F(FlowTest, EveryBuiltLevelComesWithItsOwnNavigationMesh) {
  NavMesh& mesh = engine.Service<NavMesh>();
  auto expectOnStartPlatform = [&] {
    SceneObject* start = scene.Find("StartPlatform");
    ASSERT_NE(start, nullptr);
    ASSERT_FALSE(mesh.empty());
    const NavHit hit = mesh.FindNearest(start->transform().position());
    ASSERT_TRUE(hit.hit);
    EXPECT_LT(hit.distance, 1.0f);
  };
  expectOnStartPlatform();
  const auto firstVersion = mesh.version();

  Play();
  Finish(true);
  ASSERT_TRUE(gui->PressResultButton());
  Seconds(0.25);
  ASSERT_EQ(sm->layout(), 2);
  EXPECT_NE(mesh.version(), firstVersion) << "the next level kept the old level's mesh";
  expectOnStartPlatform();
}

TEST_F(FlowTest, BonusWallsStandInARowBehindTheFinishLine) {
  ASSERT_TRUE(sm->finishLine);
  const Vec3 f = sm->finishLine->transform().position();
  ASSERT_EQ(sm->bonusWalls.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    SceneObject& wall = *sm->bonusWalls[i];
    EXPECT_EQ(wall.name(), std::to_string(i + 2));
    EXPECT_EQ(wall.tag(), "BonusWall");
    EXPECT_EQ(LabelOf(wall), "x" + std::to_string(i + 2));
    EXPECT_FALSE(wall.activeSelf());
    EXPECT_EQ(wall.transform().parent(), &sm->world->transform());
    const Vec3 p = wall.transform().position();
    EXPECT_FLOAT_EQ(p.y, f.y + 100.0f);
    EXPECT_FLOAT_EQ(p.z, f.z + 60.0f + 25.0f * static_cast<float>(i));
    EXPECT_LE(std::fabs(p.x - f.x), 30.0f);
    if (i > 0) {
      // Sideways apart from the wall before it (the redraws run out only with odds near zero).
      EXPECT_GE(std::fabs(p.x - sm->bonusWalls[i - 1]->transform().position().x), 10.0f);
    }
    // Tipped up to face the runner coming along +z.
    const Vec3 up = wall.transform().up();
    EXPECT_NEAR(up.z, -1.0f, 1e-5f);
    const Color expected = Hsv{0.2f + (static_cast<float>(i + 1) / 9.0f) * 0.8f, 0.95f, 0.8f}.ToRgb();
    const auto* circle = wall.transform().Find("Circle")->gameObject().GetComponent<MeshRenderer>();
    EXPECT_EQ(circle->GetColor("_Color"), expected);
  }
  // The last wall is red; the colours are each wall's own.
  const auto* lastCircle = sm->bonusWalls[8]->transform().Find("Circle")->gameObject().GetComponent<MeshRenderer>();
  const Color last = lastCircle->GetColor();
  EXPECT_NEAR(last.r, 0.8f, 1e-5f);
  EXPECT_NEAR(last.g, 0.04f, 1e-5f);
  EXPECT_NEAR(last.b, 0.04f, 1e-5f);
}

TEST_F(FlowTest, BonusStageDropsTheWallsOneAfterAnother) {
  Play();
  const float playerY = sm->player->transform().position().y;
  sm->RunBonusStage();
  EXPECT_TRUE(sm->isBonusStageActive());
  EXPECT_EQ(sm->state, SceneState::InGame);
  const int racingUpdates = gui->racingPosUpdates();
  Seconds(0.1);
  EXPECT_TRUE(sm->bonusWalls[0]->activeSelf());
  EXPECT_FALSE(sm->bonusWalls[1]->activeSelf());
  EXPECT_EQ(gui->racingPosUpdates(), racingUpdates) << "the bonus stage leaves the racing position alone";
  Seconds(1.45);
  EXPECT_TRUE(sm->bonusWalls[7]->activeSelf());
  EXPECT_FALSE(sm->bonusWalls[8]->activeSelf());
  Seconds(0.1);
  EXPECT_TRUE(sm->bonusWalls[8]->activeSelf());
  Seconds(1.2);
  // Each wall has come down to the height the player had when its reveal began, plus 2. The test
  // player glides without sinking in the bonus stage, so that height is the one from the start.
  for (const auto& wall : sm->bonusWalls) {
    EXPECT_NEAR(wall->transform().position().y, playerY + 2.0f, 0.05f);
  }
  EXPECT_EQ(sm->state, SceneState::InGame) << "a flight past every wall ends only by a death";
}

TEST_F(FlowTest, AWallDestroyedBeforeItsRevealIsLeftAlone) {
  Play();
  Ref<SceneObject> doomed = sm->bonusWalls[3];
  sm->RunBonusStage();
  scene.Destroy(*doomed);
  Seconds(2.0);
  EXPECT_FALSE(doomed);
  EXPECT_TRUE(sm->bonusWalls[4]->activeSelf());
}

TEST_F(FlowTest, ABotAtTheFinishFirstMeansNoBonusStage) {
  Play();
  sm->SetBotFinished(true);
  sm->RunBonusStage();
  EXPECT_EQ(sm->state, SceneState::WinStage);
  EXPECT_FLOAT_EQ(sm->bonusMultiplier, 1.0f);
  EXPECT_FALSE(sm->isBonusStageActive());
  Seconds(2.0);
  for (const auto& wall : sm->bonusWalls) EXPECT_FALSE(wall->activeSelf());
  Seconds(1.1);
  WaitForResultScreen();
  EXPECT_EQ(gui->guiActiveState, UIState::SucessLevel);
  EXPECT_FLOAT_EQ(gui->stateRequests().back().gainedMultiplier, 1.0f);
}

TEST_F(FlowTest, WinStageTurnsThePlayerToTheCameraUnderConfetti) {
  Play();
  for (int i = 0; i < 4; ++i) sm->GainCoin(Vec3(0.0f));
  sm->RunBonusStage();
  Seconds(0.5);
  sm->RunWinStage(5.0f);
  sm->RunWinStage(7.0f);  // a later wall changes nothing
  EXPECT_EQ(sm->state, SceneState::WinStage);
  EXPECT_FLOAT_EQ(sm->bonusMultiplier, 5.0f);
  EXPECT_EQ(sm->animator->CurrentAnimation(), Animation::Win);
  const Vec3 e = sm->player->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 0.0f, 1e-3f);
  EXPECT_NEAR(e.z, 0.0f, 1e-3f);
  // The confetti rides along with the player.
  Transform* confetti = sm->player->transform().Find("Confetti");
  ASSERT_NE(confetti, nullptr);
  EXPECT_EQ(Alive("Confetti"), 1);
  Seconds(2.9);
  EXPECT_EQ(Requests(UIState::SucessLevel), 0);
  sm->GainCoin(Vec3(0.0f));  // read when the screen is asked for, not when the stage began
  Seconds(0.2);
  ASSERT_EQ(Requests(UIState::SucessLevel), 1);
  EXPECT_FLOAT_EQ(gui->stateRequests().back().levelCoinCollectedAmount, 5.0f);
  EXPECT_FLOAT_EQ(gui->stateRequests().back().gainedMultiplier, 5.0f);
  Seconds(0.5);
  EXPECT_EQ(Alive("Confetti"), 0);
  WaitForResultScreen();
  ASSERT_TRUE(gui->PressResultButton());
  EXPECT_EQ(record().coins(), 25);
}

TEST_F(FlowTest, CameraMovesBackAsTheWingsGrow) {
  const Vec3 initial = AnimationManager::InitialTransporterValues;
  sm->AdjustCamera();
  EXPECT_EQ(anim->FollowOffset(), initial + Vec3(3.0f, 0.0f, 0.0f));
  auto& wings = sm->collecter->wings;
  for (int i = 0; i < 10; ++i) wings.emplace_back(scene.CreateObject("W").AddComponent<Weapon>());
  sm->AdjustCamera();
  const Vec3 offset = anim->FollowOffset() - initial;
  EXPECT_NEAR(offset.x, 3.0f, 1e-5f);
  EXPECT_NEAR(offset.y, 2.0f, 1e-5f);
  EXPECT_NEAR(offset.z, -2.0f, 1e-5f);
}

TEST_F(FlowTest, RacingPositionCountsBotsAtOrAheadOfThePlayer) {
  const Vec3 f = sm->finishLine->transform().position();
  auto at = [&](SceneObject& o, float distance) { o.transform().SetPosition(f - Vec3(0.0f, 0.0f, distance)); };
  at(*sm->enemies[0], 40.0f);
  at(*sm->enemies[1], 60.0f);
  at(*sm->enemies[2], 80.0f);
  struct Case {
    float player;
    int place;
  };
  for (const Case& c : {Case{60.0f, 3}, Case{90.0f, 4}, Case{30.0f, 1}, Case{40.0f, 2}, Case{80.0f, 4}}) {
    SCOPED_TRACE(c.player);
    at(*sm->player, c.player);
    EXPECT_EQ(sm->GetCurProgress(), c.place);
  }
  at(*sm->player, 60.0f);
  sm->KillBot(*sm->enemies[0]);
  EXPECT_EQ(sm->GetCurProgress(), 2);
  sm->enemies.clear();
  EXPECT_EQ(sm->GetCurProgress(), 1);
}

// A bot that reached the line is taken off the course but stays ahead of the player; one knocked out by
// a fall or a trap is out of the race. The result line says the place the player crossed the line in.
TEST_F(FlowTest, FinishedBotsStayAheadAndTheResultSaysWhereThePlayerFinished) {
  Play();
  const Vec3 f = sm->finishLine->transform().position();
  auto at = [&](SceneObject& o, float distance) { o.transform().SetPosition(f - Vec3(0.0f, 0.0f, distance)); };
  at(*sm->enemies[0], 40.0f);
  at(*sm->enemies[1], 60.0f);
  at(*sm->enemies[2], 80.0f);
  at(*sm->player, 70.0f);
  EXPECT_EQ(sm->GetCurProgress(), 3);
  sm->SetBotFinished(true);
  sm->KillBot(*sm->enemies[0]);
  EXPECT_EQ(sm->GetCurProgress(), 3) << "a finished bot stays ahead";
  sm->KillBot(*sm->enemies[0]);  // the one at 60 falls
  EXPECT_EQ(sm->GetCurProgress(), 2) << "a knocked-out bot is out of the race";
  at(*sm->player, 90.0f);  // the last bot is nearer the line now, but the player crosses first
  EXPECT_EQ(sm->GetCurProgress(), 3);
  sm->RunBonusStage();
  EXPECT_EQ(sm->lastPlace(), 2);
  EXPECT_EQ(gui->racingPos(), 2);
  Seconds(3.1);
  WaitForResultScreen();
  ASSERT_TRUE(gui->PressResultButton());
  Frames(2);
  const EventLog::Event* end = log().Last("session_end");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->Int("place"), 2);
  // The next session starts with nobody ahead.
  lm->InitWithLevel(1);
  Seconds(0.5);
  sm->enemies.clear();
  EXPECT_EQ(sm->GetCurProgress(), 1);
}

TEST_F(FlowTest, TheWinnerStandsStillWhileItCelebrates) {
  Play();
  Seconds(1.0);  // running at full speed
  ASSERT_GT(glm::length(sm->playerRigidbody->velocity()), 5.0f);
  sm->RunWinStage(3.0f);
  const Vec3 from = sm->player->transform().position();
  Seconds(2.5);
  const Vec3 to = sm->player->transform().position();
  EXPECT_LT(glm::length(Vec3(to.x - from.x, 0.0f, to.z - from.z)), 0.05f);
}

TEST_F(FlowTest, PlayStepShowsTheRacingPositionDuringPlayOnly) {
  Frames(5);
  EXPECT_EQ(gui->racingPosUpdates(), 0);
  Play();
  Frames(3);
  EXPECT_GT(gui->racingPosUpdates(), 0);
  EXPECT_EQ(gui->racingPos(), sm->GetCurProgress());
}

}  // namespace
}  // namespace ff::test

// The session's state machine: the start touch honoured only over the shown menu, one outcome per
// level, the coins credited when a result button ends it, one coin effect per second, and delayed
// steps of a closed session that must not reach the next one.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "game/character/CharAnimator.h"

namespace ff::test {
namespace {

TEST_F(FlowTest, StartIsHonouredOnlyWhileTheInterfaceShowsTheMenu) {
  ASSERT_EQ(sm->state, SceneState::MainMenu);
  gui->guiActiveState = UIState::Preload;  // the menu is still appearing
  sm->StartGame();
  EXPECT_EQ(sm->state, SceneState::MainMenu);
  EXPECT_EQ(log().Count("analytics"), 0u);
  EXPECT_EQ(Requests(UIState::InGame), 0);

  gui->guiActiveState = UIState::MainMenu;
  sm->StartGame();
  EXPECT_EQ(sm->state, SceneState::InGame);
  EXPECT_EQ(Requests(UIState::InGame), 1);
  const auto* started = log().Last("analytics");
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(started->String("name"), "game_started");
  EXPECT_EQ(started->String("level"), "1");
  EXPECT_EQ(sm->player->GetComponent<CharAnimator>()->CurrentAnimation(), Animation::Move);
  for (const auto& bot : sm->enemies) {
    EXPECT_EQ(bot->GetComponent<CharAnimator>()->CurrentAnimation(), Animation::Move);
  }
}

TEST_F(FlowTest, TwoDeathsInOneStepEndTheLevelOnce) {
  Play();
  // A trap and the death height in the same physics step both report the death.
  sm->Die();
  sm->Die();
  EXPECT_EQ(sm->state, SceneState::DeadStage);
  EXPECT_FALSE(sm->vcam->follow);
  Seconds(2.4);
  EXPECT_EQ(Requests(UIState::FailLevel), 0);
  Seconds(0.2);
  EXPECT_EQ(Requests(UIState::FailLevel), 1);
  Seconds(3.0);
  EXPECT_EQ(Requests(UIState::FailLevel), 1);
  int deadStages = 0;
  for (const auto* e : log().Named("scene_state")) deadStages += e->String("state") == "DeadStage" ? 1 : 0;
  EXPECT_EQ(deadStages, 1);
}

TEST_F(FlowTest, TheFirstOutcomeDecidesTheLevel) {
  struct Case {
    bool winFirst;
    SceneState expected;
    UIState screen;
  };
  for (const Case& c : {Case{true, SceneState::WinStage, UIState::SucessLevel},
                        Case{false, SceneState::DeadStage, UIState::FailLevel}}) {
    SCOPED_TRACE(c.winFirst ? "win, then die" : "die, then win");
    Play();
    const int screensBefore = Requests(UIState::SucessLevel) + Requests(UIState::FailLevel);
    if (c.winFirst) {
      sm->RunWinStage(5.0f);
      sm->Die();
    } else {
      sm->Die();
      sm->RunWinStage(5.0f);
    }
    EXPECT_EQ(sm->state, c.expected);
    EXPECT_FLOAT_EQ(sm->bonusMultiplier, c.winFirst ? 5.0f : 1.0f);
    Seconds(3.1);
    WaitForResultScreen();
    EXPECT_EQ(gui->guiActiveState, c.screen);
    EXPECT_EQ(Requests(UIState::SucessLevel) + Requests(UIState::FailLevel), screensBefore + 1);
    ASSERT_TRUE(gui->PressResultButton(ButtonType::Normal));
    Seconds(0.3);  // the next level is built
  }
}

TEST_F(FlowTest, ResultButtonCreditsCoinsTimesTheMultiplier) {
  struct Case {
    const char* name;
    int coins;
    bool won;
    float multiplier;
    int credited;
  };
  int balance = 0;
  for (const Case& c : {Case{"won x3", 7, true, 3.0f, 21}, Case{"failed", 7, false, 1.0f, 7},
                        Case{"no coins", 0, true, 4.0f, 0}, Case{"won x1", 5, true, 1.0f, 5}}) {
    SCOPED_TRACE(c.name);
    Play();
    for (int i = 0; i < c.coins; ++i) sm->GainCoin(Vec3(0.0f, 0.0f, 10.0f));
    Finish(c.won, c.multiplier);
    ASSERT_TRUE(gui->PressResultButton(c.won ? ButtonType::Rewarded : ButtonType::Normal));
    EXPECT_FALSE(gui->PressResultButton(ButtonType::Normal)) << "one press per result screen";
    balance += c.credited;
    EXPECT_EQ(record().coins(), balance);
    const auto* credit = log().Last("coins_credited");
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->Int("credited"), c.credited);
    const auto* end = log().Last("session_end");
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->String("result"), c.won ? "won" : "failed");
    EXPECT_EQ(end->Int("coins"), c.coins);
    // The session is back to its resting values, the level's objects are on their way out.
    EXPECT_EQ(sm->state, SceneState::MainMenu);
    EXPECT_EQ(sm->numCoins, 0);
    EXPECT_FLOAT_EQ(sm->bonusMultiplier, 1.0f);
    EXPECT_FALSE(sm->isBonusStageActive());
    EXPECT_FALSE(sm->world);
    EXPECT_TRUE(sm->enemies.empty());
    EXPECT_TRUE(sm->bonusWalls.empty());
    WaitForMenu();
    EXPECT_EQ(gui->coinCounter(), balance);
  }
}

TEST_F(FlowTest, CoinsWithinASecondShareOneEffect) {
  Play();
  sm->GainCoin(Vec3(1.0f, 0.0f, 10.0f));
  Seconds(0.5);
  sm->GainCoin(Vec3(1.0f, 0.0f, 12.0f));
  EXPECT_EQ(sm->numCoins, 2);
  EXPECT_EQ(gui->coinCounter(), 2);
  ASSERT_EQ(gui->collectibleRequests().size(), 2u);
  const auto& shown = gui->collectibleRequests().back();
  EXPECT_EQ(shown.amountToAdd, 1);
  EXPECT_FLOAT_EQ(shown.iconSpreadFactor, -200.0f);
  EXPECT_FLOAT_EQ(shown.animSpeedMultiplier, 1.5f);
  EXPECT_FALSE(shown.textActive);
  EXPECT_TRUE(shown.centerPlayer);
  EXPECT_EQ(Alive("CollectibleVfx"), 1);

  Seconds(0.6);  // the first effect is gone and the next coin may show one again
  EXPECT_EQ(Alive("CollectibleVfx"), 0);
  sm->GainCoin(Vec3(1.0f, 0.0f, 14.0f));
  EXPECT_EQ(Alive("CollectibleVfx"), 1);
  EXPECT_EQ(sm->numCoins, 3);
}

TEST_F(FlowTest, CoinEffectStaysWhereItWasSpawned) {
  Play();
  sm->GainCoin(Vec3(3.0f, 1.0f, 10.0f));
  SceneObject* vfx = nullptr;
  for (SceneObject* o : scene.RootObjects()) {
    if (o->name() == "CollectibleVfx") vfx = o;
  }
  ASSERT_NE(vfx, nullptr);
  EXPECT_EQ(vfx->transform().parent(), nullptr);
  EXPECT_EQ(vfx->transform().position(), Vec3(3.0f, 3.0f, 10.0f));
}

TEST_F(FlowTest, DelayedStepsOfAClosedSessionDoNothing) {
  struct Case {
    const char* name;
    bool won;
  };
  for (const Case& c : {Case{"fail screen", false}, Case{"success screen", true}}) {
    SCOPED_TRACE(c.name);
    Play();
    sm->GainCoin(Vec3(0.0f));
    if (c.won) {
      sm->RunBonusStage();
      sm->RunWinStage(2.0f);
    } else {
      sm->Die();
    }
    Frame();
    sm->EndSession();  // closed before its result screen was asked for
    const auto requestsBefore = gui->stateRequests().size();
    Seconds(3.5);
    EXPECT_EQ(gui->stateRequests().size(), requestsBefore);
    EXPECT_EQ(sm->state, SceneState::MainMenu);
    gui->SetUIState(UIState::MainMenu, false, 0.0f, 1.0f);  // what a result button would ask next
    // The next session's coin effect is not switched off by the old session's timer.
    lm->InitWithLevel(1);
    Play();
    sm->GainCoin(Vec3(0.0f));
    EXPECT_TRUE(sm->isThereCoinVfx);
    sm->EndSession();
    Seconds(1.0);  // past the in-game screen's transition, which drops requests
    gui->SetUIState(UIState::MainMenu, false, 0.0f, 1.0f);
    lm->InitWithLevel(1);  // the next case plays a freshly built level
  }
}

TEST_F(FlowTest, KillBotForgetsTheBotAndDestroysIt) {
  ASSERT_EQ(sm->enemies.size(), 3u);
  Ref<SceneObject> bot = sm->enemies[1];
  sm->KillBot(*bot);
  EXPECT_EQ(sm->enemies.size(), 2u);
  Frame();
  EXPECT_FALSE(bot);

  SceneObject& stranger = scene.CreateObject("Stranger");
  Ref<SceneObject> ref(stranger);
  sm->KillBot(stranger);
  EXPECT_EQ(sm->enemies.size(), 2u);
  Frame();
  EXPECT_FALSE(ref);
  EXPECT_EQ(log().Count("bot_finished"), 0u);
  EXPECT_EQ(log().Count("bot_knocked_out"), 2u);
}

TEST_F(FlowTest, ABotAtTheFinishIsRecordedWithItsPlace) {
  Play();
  const std::string first = sm->enemies[2]->name();
  sm->SetBotFinished(true);
  sm->KillBot(*sm->enemies[2]);
  EXPECT_TRUE(sm->isBotFinished);
  sm->RunBonusStage();  // the player wins at once behind it
  const std::string second = sm->enemies[0]->name();
  sm->SetBotFinished(true);
  sm->KillBot(*sm->enemies[0]);
  const auto finished = log().Named("bot_finished");
  ASSERT_EQ(finished.size(), 2u);
  EXPECT_EQ(finished[0]->String("bot"), first);
  EXPECT_EQ(finished[0]->Int("place"), 1);
  EXPECT_EQ(finished[1]->String("bot"), second);
  EXPECT_EQ(finished[1]->Int("place"), 3);
  EXPECT_EQ(log().Count("bot_knocked_out"), 0u);
}

TEST_F(FlowTest, PreloadedEffectsAreGoneAfterATenthOfASecond) {
  // The fixture's first frame ran the start-up; every effect was made once under the main camera.
  const Transform& camera = scene.FindWithTag("MainCamera")->transform();
  Seconds(0.12);
  ASSERT_EQ(camera.childCount(), 1);
  EXPECT_EQ(camera.GetChild(0)->gameObject().name(), "InAirVfx");
  ASSERT_EQ(sm->vfxs.size(), 6u);
  const char* keys[] = {"Confetti", "Cloud", "Color", "Wind", "InAir", "GainCoin"};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(sm->vfxs[i].first, keys[i]);
}

TEST_F(FlowTest, UnknownEffectKeyIsAnError) {
  EXPECT_THROW(sm->SpawnVfx("Sparkles", Vec3(0.0f), 1.0f), std::out_of_range);
}

}  // namespace
}  // namespace ff::test

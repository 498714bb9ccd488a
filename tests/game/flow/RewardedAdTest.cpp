// The success screen's rewarded button with an ad network behind it: four times the credit for an
// ad watched to the end, the normal credit otherwise, the session held open (and the game still)
// until the answer, one press per screen, and the fail screen's rewarded button left as it was.
#include <gtest/gtest.h>

#include <memory>

#include "FlowFixture.h"
#include "platform/ads/RewardedAds.h"

namespace ff::test {
namespace {

class FakeAdNetwork final : public RewardedAdProvider {
 public:
  int shown = 0;
  Answer pending;
  bool Available() const override { return true; }
  void Show(Answer answer) override {
    ++shown;
    pending = std::move(answer);
  }
};

class RewardedAdTest : public FlowTest {
 protected:
  void SetUp() override {
    FlowTest::SetUp();
    auto network = std::make_unique<FakeAdNetwork>();
    ads = network.get();
    RewardedAds::Of(engine).UseProvider(std::move(network));
  }
  // A won level with `coins` coins and multiplier `multiplier`, its success screen up.
  void Win(int coins, float multiplier) {
    Play();
    for (int i = 0; i < coins; ++i) sm->GainCoin(Vec3(0.0f, 0.0f, 10.0f));
    Finish(true, multiplier);
    ASSERT_TRUE(gui->buttonState());
  }
  FakeAdNetwork* ads = nullptr;
};

TEST_F(RewardedAdTest, TheAnswerDecidesTheCreditWrittenOnceAfterIt) {
  struct Case {
    RewardedAdOutcome outcome;
    int credited;  // 6 coins, multiplier 2
  };
  int balance = 0;
  int level = 1;
  for (const Case& c : {Case{RewardedAdOutcome::Watched, 48}, Case{RewardedAdOutcome::Skipped, 12},
                        Case{RewardedAdOutcome::Failed, 12}}) {
    SCOPED_TRACE(RewardedAdOutcomeName(c.outcome));
    Win(6, 2.0f);
    const int shownBefore = ads->shown;
    const std::size_t endsBefore = log().Count("session_end");
    ASSERT_TRUE(gui->PressResultButton(ButtonType::Rewarded));
    ASSERT_EQ(ads->shown, shownBefore + 1);

    // The ad runs: the game stands still, nothing of the session is written, a second press (of
    // either button) does nothing.
    const double t = engine.time().Now();
    EXPECT_FALSE(gui->PressResultButton(ButtonType::Rewarded));
    EXPECT_FALSE(gui->PressResultButton(ButtonType::Normal));
    Seconds(2.0);
    EXPECT_DOUBLE_EQ(engine.time().Now(), t);
    EXPECT_EQ(ads->shown, shownBefore + 1);
    EXPECT_EQ(record().coins(), balance);
    EXPECT_EQ(record().GetLevel(), level);
    EXPECT_EQ(log().Count("session_end"), endsBefore);
    EXPECT_EQ(sm->state, SceneState::WinStage);

    ads->pending(c.outcome);
    Frame();
    balance += c.credited;
    ++level;
    EXPECT_EQ(record().coins(), balance);
    EXPECT_EQ(record().GetLevel(), level);
    EXPECT_EQ(log().Count("session_end"), endsBefore + 1);
    const auto* credit = log().Last("coins_credited");
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->Int("credited"), c.credited);
    EXPECT_EQ(credit->Bool("rewarded"), c.outcome == RewardedAdOutcome::Watched);
    EXPECT_EQ(log().Last("rewarded_ad")->String("outcome"), RewardedAdOutcomeName(c.outcome));
    WaitForMenu();
    EXPECT_GT(engine.time().Now(), t) << "time runs again";
    EXPECT_EQ(gui->coinCounter(), balance) << "the counter shows what the record holds";
  }
  EXPECT_EQ(record().GetWinCount(), 3);
}

TEST_F(RewardedAdTest, TheNormalButtonAndTheFailScreensRewardedButtonAskForNoAd) {
  Win(5, 3.0f);
  ASSERT_TRUE(gui->PressResultButton(ButtonType::Normal));
  EXPECT_EQ(ads->shown, 0);
  EXPECT_EQ(record().coins(), 15);

  Play();
  for (int i = 0; i < 4; ++i) sm->GainCoin(Vec3(0.0f, 0.0f, 10.0f));
  Finish(false);
  ASSERT_TRUE(gui->PressResultButton(ButtonType::Rewarded));
  EXPECT_EQ(ads->shown, 0);
  EXPECT_EQ(record().coins(), 19);
  EXPECT_EQ(record().GetLoseCount(), 1);
}

}  // namespace
}  // namespace ff::test

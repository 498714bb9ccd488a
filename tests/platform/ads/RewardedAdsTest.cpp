// The rewarded-ad service: one ad at a time, the game held still until the answer, the answer handed
// over inside a frame, and providers that answer late, twice or never.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "platform/ads/NullRewardedAdProvider.h"
#include "platform/ads/RewardedAds.h"
#include "platform/core/Engine.h"

namespace ff::test {
namespace {

// Shows an "ad" that lasts until the test answers it.
class ScriptedProvider final : public RewardedAdProvider {
 public:
  bool available = true;
  int shown = 0;
  Answer pending;

  bool Available() const override { return available; }
  void Show(Answer answer) override {
    ++shown;
    pending = std::move(answer);
  }
};

struct AdsTest : ::testing::Test {
  Engine engine;
  RewardedAds& ads = RewardedAds::Of(engine);
  ScriptedProvider* provider = nullptr;
  std::vector<RewardedAdOutcome> answers;

  void Install() {
    auto p = std::make_unique<ScriptedProvider>();
    provider = p.get();
    ads.UseProvider(std::move(p));
  }
  bool Ask() {
    return ads.Show([this](RewardedAdOutcome o) { answers.push_back(o); });
  }
};

TEST_F(AdsTest, WithoutAProviderNothingIsShownAndTheGameRunsOn) {
  EXPECT_FALSE(ads.available());
  EXPECT_FALSE(Ask());
  EXPECT_FALSE(ads.showing());
  engine.RunFor(0.5);
  EXPECT_TRUE(answers.empty());
  EXPECT_NEAR(engine.time().Now(), 0.5, 1e-6);
}

TEST_F(AdsTest, TheGameStandsStillUntilTheAnswerWhichArrivesInTheNextFrame) {
  Install();
  engine.time().SetScale(0.5f);
  engine.RunFor(0.2);
  const double before = engine.time().Now();
  ASSERT_TRUE(Ask());
  EXPECT_TRUE(ads.showing());
  engine.RunFor(1.0);
  EXPECT_DOUBLE_EQ(engine.time().Now(), before) << "no game time passes during the ad";
  EXPECT_EQ(engine.PhysicsStepsLastFrame(), 0);

  provider->pending(RewardedAdOutcome::Watched);
  EXPECT_TRUE(answers.empty()) << "the provider's call does not run game code";
  engine.Frame(1.0 / 60.0);
  ASSERT_EQ(answers, std::vector<RewardedAdOutcome>{RewardedAdOutcome::Watched});
  EXPECT_FALSE(ads.showing());
  EXPECT_FLOAT_EQ(engine.time().Scale(), 0.5f) << "the time scale from before the ad comes back";
  engine.RunFor(0.5);
  EXPECT_NEAR(engine.time().Now(), before + 0.25, 1e-6);
}

TEST_F(AdsTest, OneAdAtATimeAndOneAnswerPerAd) {
  Install();
  ASSERT_TRUE(Ask());
  EXPECT_FALSE(Ask()) << "a second request during the ad";
  EXPECT_EQ(provider->shown, 1);
  RewardedAdProvider::Answer answer = provider->pending;
  answer(RewardedAdOutcome::Skipped);
  answer(RewardedAdOutcome::Watched);  // a provider that answers twice
  engine.RunFor(0.1);
  EXPECT_EQ(answers, std::vector<RewardedAdOutcome>{RewardedAdOutcome::Skipped});
  // A late answer to an ad already answered changes nothing for the next one.
  ASSERT_TRUE(Ask());
  answer(RewardedAdOutcome::Watched);
  engine.RunFor(0.1);
  EXPECT_EQ(answers.size(), 1u);
  EXPECT_TRUE(ads.showing());
  provider->pending(RewardedAdOutcome::Failed);
  engine.RunFor(0.1);
  EXPECT_EQ(answers, (std::vector<RewardedAdOutcome>{RewardedAdOutcome::Skipped, RewardedAdOutcome::Failed}));
}

TEST_F(AdsTest, AProviderThatGoesAwayFailsItsRunningAdAndAnUnavailableOneIsNotAsked) {
  Install();
  ASSERT_TRUE(Ask());
  RewardedAdProvider::Answer orphan = provider->pending;
  ads.UseProvider(nullptr);  // back to none
  engine.Frame(1.0 / 60.0);
  EXPECT_EQ(answers, std::vector<RewardedAdOutcome>{RewardedAdOutcome::Failed});
  EXPECT_FLOAT_EQ(engine.time().Scale(), 1.0f);
  orphan(RewardedAdOutcome::Watched);  // the old provider's answer after all
  engine.RunFor(0.1);
  EXPECT_EQ(answers.size(), 1u);

  Install();
  provider->available = false;
  EXPECT_FALSE(Ask());
  EXPECT_EQ(provider->shown, 0);
}

TEST(NullRewardedAdProvider, HasNothingAndSaysSoAtOnce) {
  NullRewardedAdProvider none;
  EXPECT_FALSE(none.Available());
  std::optional<RewardedAdOutcome> got;
  none.Show([&](RewardedAdOutcome o) { got = o; });
  EXPECT_EQ(got, RewardedAdOutcome::Failed);
}

}  // namespace
}  // namespace ff::test

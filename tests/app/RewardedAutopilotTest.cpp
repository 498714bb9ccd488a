// The autopilot's --rewarded choice on the test course: it takes the success screen's rewarded
// button, and with an ad network that says "watched" the level pays four times; without the choice
// it takes the normal button and no ad is asked for.
#include <gtest/gtest.h>

#include <memory>

#include "GameFixture.h"
#include "app/Autopilot.h"
#include "game/services/EventLog.h"
#include "platform/ads/RewardedAds.h"

namespace ff {
namespace {

class WatchesEveryAd final : public RewardedAdProvider {
 public:
  int* shown;
  explicit WatchesEveryAd(int* counter) : shown(counter) {}
  bool Available() const override { return true; }
  void Show(Answer answer) override {
    ++*shown;
    answer(RewardedAdOutcome::Watched);
  }
};

class RewardedAutopilot : public test::GameFixture {
 protected:
  void SetUp() override {
    UseTestCourse();
    LoadMainScene();
    Frame();
    RewardedAds::Of(engine).UseProvider(std::make_unique<WatchesEveryAd>(&shown));
  }
  // Frames, not game time: game time stands still while an ad runs.
  bool PlayOneLevel(app::Autopilot& pilot) {
    for (int i = 0; i < 60 * 120; ++i) {
      pilot.BeforeFrame(engine, 1.0 / 60.0);
      Frame();
      if (events().Count("session_end") == 1) return true;
    }
    return false;
  }
  int shown = 0;
};

TEST_F(RewardedAutopilot, TakesTheButtonItWasToldTo) {
  for (const bool rewarded : {false, true}) {
    SCOPED_TRACE(rewarded ? "--rewarded" : "normal");
    events().Clear();
    app::Autopilot pilot;
    pilot.pressRewarded = rewarded;
    ASSERT_TRUE(PlayOneLevel(pilot)) << ::testing::PrintToString(EventNames());
    const EventLog::Event* end = events().Last("session_end");
    ASSERT_EQ(end->String("result"), "won");
    EXPECT_EQ(shown, rewarded ? 1 : 0);
    EXPECT_EQ(end->Bool("rewarded"), rewarded);
    EXPECT_EQ(end->Int("credited"), end->Int("coins") * end->Int("multiplier") * (rewarded ? 4 : 1));
    ASSERT_TRUE(WaitForMenu());
  }
}

}  // namespace
}  // namespace ff

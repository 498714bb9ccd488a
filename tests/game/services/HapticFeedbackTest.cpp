// The vibration patterns: what each happening asks of the device, the wing tick's spacing, and
// nothing at all with vibration switched off or on a device without vibration. On the whole game, a
// won straight run on the test course buzzes for its wings, its gate and its win.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "GameFixture.h"
#include "TestEngine.h"
#include "game/services/GameSettings.h"
#include "game/services/HapticFeedback.h"
#include "game/ui/GUIManager.h"
#include "platform/core/Haptics.h"
#include "platform/core/SceneObject.h"

namespace ff {
namespace {

using Patterns = std::vector<std::vector<int>>;

class Recording : public HapticsBackend {
 public:
  explicit Recording(Patterns& out) : out_(out) {}
  void Vibrate(const std::vector<int>& pattern) override { out_.push_back(pattern); }

 private:
  Patterns& out_;
};

class HapticFeedbackTest : public test::EngineTest {
 protected:
  void SetUp() override { Haptics::Of(engine).UseBackend(std::make_unique<Recording>(sent)); }
  HapticFeedback& haptics() { return HapticFeedback::Of(engine); }
  Patterns sent;
};

TEST_F(HapticFeedbackTest, EachHappeningHasItsPattern) {
  haptics().WingPickup();
  haptics().Gate();
  haptics().Booster();
  haptics().Death();
  haptics().Success();
  const Patterns expected = {{HapticFeedback::TickMillis},   {HapticFeedback::PulseMillis},
                             {HapticFeedback::PulseMillis},  {HapticFeedback::StrongMillis},
                             {40, 60, 40, 60, 120}};
  EXPECT_EQ(sent, expected);
  EXPECT_LT(HapticFeedback::TickMillis, HapticFeedback::PulseMillis);
  EXPECT_LT(HapticFeedback::PulseMillis, HapticFeedback::StrongMillis);
}

// Pickups every frame (1/60 s) for half a second: a tick at 0, 0.1, 0.2, 0.3 and 0.4 s, no more.
TEST_F(HapticFeedbackTest, WingTicksAreAtLeastATenthOfASecondApart) {
  std::vector<double> at;
  for (int frame = 0; frame < 30; ++frame) {
    const std::size_t before = sent.size();
    haptics().WingPickup();
    if (sent.size() > before) at.push_back(engine.time().RealNow());
    Frame();
  }
  ASSERT_EQ(at.size(), 5u);
  for (std::size_t i = 1; i < at.size(); ++i) EXPECT_GE(at[i] - at[i - 1], 0.1 - 1e-6);
  // Real time, not game time: with the game running three times as fast, 50 ms apart is too close.
  sent.clear();
  Frame(0.25);
  engine.time().SetScale(3.0f);
  haptics().WingPickup();
  Frame(0.05);
  haptics().WingPickup();
  EXPECT_EQ(sent.size(), 1u);
  engine.time().SetScale(1.0f);
  // A gate in between is not held back by the ticks.
  haptics().WingPickup();
  haptics().Gate();
  EXPECT_EQ(sent.back(), std::vector<int>{HapticFeedback::PulseMillis});
}

TEST_F(HapticFeedbackTest, NothingWithVibrationSwitchedOff) {
  GameSettings::Of(engine).SetVibrationOn(false);
  haptics().WingPickup();
  haptics().Gate();
  haptics().Death();
  haptics().Success();
  EXPECT_TRUE(sent.empty());
  GameSettings::Of(engine).SetVibrationOn(true);
  haptics().Death();
  EXPECT_EQ(sent.size(), 1u) << "and back at once";
}

TEST(HapticsTest, WithoutADeviceNothingIsSentAndNothingSaid) {
  Engine engine{Engine::Settings{1}};
  ::testing::internal::CaptureStderr();
  HapticFeedback::Of(engine).Death();
  HapticFeedback::Of(engine).Success();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  EXPECT_FALSE(Haptics::Of(engine).available());
  EXPECT_TRUE(Haptics::Of(engine).sent().empty());
}

TEST(HapticsTest, LengthsAreKeptInRange) {
  Engine engine{Engine::Settings{1}};
  Patterns sent;
  Haptics::Of(engine).UseBackend(std::make_unique<Recording>(sent));
  Haptics::Of(engine).Vibrate({-5, 0, 30, 600000});
  EXPECT_EQ(sent, (Patterns{{1, 1, 30, Haptics::MaxMillis}}));
}

class HapticRunTest : public test::GameFixture {};

TEST_F(HapticRunTest, AWonStraightRunBuzzesForItsWingsGateAndWin) {
  Patterns sent;
  Haptics::Of(engine).UseBackend(std::make_unique<Recording>(sent));
  UseTestCourse();
  LoadMainScene();
  Frame();
  GUIManager* gui = FindWithTag("GUIManager")->GetComponent<GUIManager>();
  ASSERT_TRUE(WaitForMenu());
  EXPECT_TRUE(sent.empty());
  PointerDown(ScreenCenter());
  Frame();
  ASSERT_TRUE(RunUntil([&] { return gui->guiActiveState == UIState::SucessLevel; }, 60.0));
  int ticks = 0, pulses = 0, wins = 0, deaths = 0;
  for (const auto& p : sent) {
    ticks += p == std::vector<int>{HapticFeedback::TickMillis};
    pulses += p == std::vector<int>{HapticFeedback::PulseMillis};
    deaths += p == std::vector<int>{HapticFeedback::StrongMillis};
    wins += p.size() == 5u;
  }
  EXPECT_GE(ticks, 2) << "the course's wings";
  EXPECT_EQ(pulses, 1) << "its one gate";
  EXPECT_EQ(wins, 1);
  EXPECT_EQ(deaths, 0);
}

}  // namespace
}  // namespace ff

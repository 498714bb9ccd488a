// The interface's states: start-up, the transition guard, the out-of-range request, the debug keys
// and the result buttons pressed through the real input path.
#include <stdexcept>
#include <string>

#include "ScreensFixture.h"
#include "platform/ui/Button.h"

namespace ff::test {
namespace {

TEST_F(ScreensTest, StartUpsTwoMenuRequestsShowEachSectionOnceAndTheMenuAfterTheMapHasAppeared) {
  Build(1, 37);
  gui->SetUIState(UIState::MainMenu, false);  // the session's request; the interface adds its own on start
  Seconds(0.09);
  EXPECT_FALSE(Active("SafeArea/LevelsSection"));
  Seconds(0.05);  // the first entry action (0.1 s) has opened the map, the tutorial and the counter
  EXPECT_TRUE(Active("SafeArea/LevelsSection"));
  EXPECT_TRUE(Active("SafeArea/ControllerSection"));
  EXPECT_TRUE(Active("SafeArea/CollectibleSection"));
  EXPECT_TRUE(gui->_isTransition);
  Seconds(0.17);  // 0.31 s: the second entry action ran, the shine is still fading in
  EXPECT_EQ(gui->guiActiveState, UIState::Preload);
  Seconds(0.08);  // 0.39 s: 0.25 s after the first entry action plus the frame a new tween waits
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
  EXPECT_FALSE(gui->_isTransition);
  EXPECT_EQ(TextAt("SafeArea/CollectibleSection/CollectibleText"), "37");
  EXPECT_EQ(UiStateEvents("MainMenu"), 2);
  EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
  EXPECT_FALSE(Active("DIMBg"));
  EXPECT_FALSE(Active("LevelSuccessSection"));
  EXPECT_FALSE(Active("LevelFailedSection"));
}

TEST_F(ScreensTest, ARequestWhileTheMapAppearsIsDroppedAndOneAfterwardsIsTaken) {
  Build(1, 5);
  Seconds(0.35);  // the map opened at 0.25 s and is still appearing
  ASSERT_TRUE(gui->_isTransition);
  Key(Key::H);
  Seconds(1.0);
  EXPECT_EQ(UiStateEvents("InGame"), 0);
  EXPECT_TRUE(Active("SafeArea/LevelsSection"));
  EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);

  Key(Key::H);
  EXPECT_EQ(TextAt("SafeArea/CollectibleSection/CollectibleText"), "0");  // play counts from zero
  Seconds(0.2);
  EXPECT_FALSE(Active("SafeArea/LevelsSection"));
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);  // until the place label has faded in
  Seconds(0.7);
  EXPECT_TRUE(Active("SafeArea/CurrentLevelProgress"));
  EXPECT_TRUE(Active("SafeArea/CollectibleSection"));  // never closed by a state change
  EXPECT_FALSE(Active("SafeArea/ControllerSection"));
  EXPECT_EQ(gui->guiActiveState, UIState::InGame);
}

TEST_F(ScreensTest, AStateOutsideTheRequestableOnesRaisesTheErrorNamingUiState) {
  Build(1, 0);
  StartUp();
  PlayerPreferences::Instance().IncreaseLevel();
  PlayerPreferences::Instance().UpdateCoins(12);
  for (UIState bad : {UIState::Preload, static_cast<UIState>(9), static_cast<UIState>(-1)}) {
    const std::size_t before = events().Count("ui_state");
    try {
      gui->SetUIState(bad);
      ADD_FAILURE() << "no error for " << static_cast<int>(bad);
    } catch (const std::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("uiState"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(std::to_string(static_cast<int>(bad))), std::string::npos) << e.what();
    }
    EXPECT_EQ(events().Count("ui_state"), before);
  }
  // Only the two refreshed values change.
  EXPECT_EQ(gui->CurrentLevel, 2);
  EXPECT_EQ(gui->CurrentCoinAmount, 12);
  Seconds(1.0);
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
  EXPECT_TRUE(Active("SafeArea/LevelsSection"));
  EXPECT_EQ(TextAt("SafeArea/LevelsSection/LevelBox1/Text"), "1");
}

TEST_F(ScreensTest, KeyJShowsTheSuccessScreenWithSevenTimesFifteenCoins) {
  Build(1, 0);
  StartUp();
  Key(Key::J);
  Seconds(0.27);  // the dimmer has faded in: the screen opens
  ASSERT_TRUE(Active("LevelSuccessSection"));
  EXPECT_TRUE(Active("DIMBg"));
  EXPECT_EQ(TextAt("LevelSuccessSection/MultiplierAmountText"), "7x");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonRewarded/RewardedMultiplierAmountText"), "28x");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonRewarded/EarnedAmountTextButtonRewarded"), "420");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonNormal/NormalMultiplierAmountText"), "7x");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonNormal/EarnedAmountTextButtonNormal"), "105");
  const std::string title = TextAt("LevelSuccessSection/TitleText");
  EXPECT_TRUE(title == "Great!" || title == "Awesome!" || title == "Perfect!" || title == "Success!") << title;

  Seconds(0.3);  // the coin icon has faded in: the coins burst out, at most twenty of them
  EXPECT_EQ(FlyingIcons(), 20);
  const int counting = std::stoi(TextAt("LevelSuccessSection/EarnedAmountText"));
  EXPECT_GT(counting, 0);
  EXPECT_LT(counting, 105);
  EXPECT_TRUE(gui->_isTransition);  // the button background is still fading in
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
  Seconds(0.25);
  EXPECT_EQ(gui->guiActiveState, UIState::SucessLevel);
  EXPECT_FALSE(gui->_isTransition);
  EXPECT_NEAR(Scale("LevelSuccessSection/ButtonNormal"), 0.0f, 1e-6f);  // grows in only after 1.5 s

  Seconds(1.6);
  EXPECT_EQ(TextAt("LevelSuccessSection/EarnedAmountText"), "105");
  EXPECT_EQ(FlyingIcons(), 0);
  EXPECT_EQ(TextAt("SafeArea/CollectibleSection/CollectibleText"), "105");
  EXPECT_NEAR(Scale("LevelSuccessSection/ButtonNormal"), 0.65f, 1e-4f);
  const float pulse = Scale("LevelSuccessSection/ButtonRewarded");
  EXPECT_GE(pulse, 0.75f - 1e-4f);
  EXPECT_LE(pulse, 0.8f + 1e-4f);

  Key(Key::J);  // the dimmer is up: no second screen, the first undisturbed
  Seconds(0.6);
  EXPECT_EQ(gui->guiActiveState, UIState::SucessLevel);
  EXPECT_TRUE(gui->_buttonState);
}

TEST_F(ScreensTest, AResultButtonTakesOnePressAndOnlyOnceTheScreenHasAppeared) {
  Build(1, 0);
  StartUp();
  int clicks = 0;
  gui->_rewardedFailButton->AddListener([&clicks] { ++clicks; });
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::FailLevel);
  Seconds(0.25 + 0.3);  // the screen opened 0.3 s ago: its button has grown, its background not faded in
  ASSERT_TRUE(Active("LevelFailedSection"));
  TapOn("LevelFailedSection/ButtonRewarded");
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(UiStateEvents("MainMenu"), 2);  // the early press did nothing

  Seconds(0.5);
  EXPECT_EQ(gui->guiActiveState, UIState::FailLevel);
  ASSERT_TRUE(gui->_buttonState);
  TapOn("LevelFailedSection/ButtonRewarded");
  TapOn("LevelFailedSection/ButtonRewarded");
  EXPECT_EQ(clicks, 3);
  EXPECT_EQ(UiStateEvents("MainMenu"), 3);  // one press taken, the second ignored

  Seconds(1.0);
  EXPECT_FALSE(Active("LevelFailedSection"));
  EXPECT_FALSE(Active("DIMBg"));
  EXPECT_FALSE(Active("SafeArea/CurrentLevelProgress"));
  EXPECT_TRUE(Active("SafeArea/LevelsSection"));
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
}

TEST_F(ScreensTest, TheSuccessScreensNormalButtonIsPressedThroughTheHitTestOnceItHasGrown) {
  Build(1, 0);
  StartUp();
  Key(Key::J);
  Seconds(0.25 + 0.6);
  TapOn("LevelSuccessSection/ButtonNormal");  // still at scale 0: nothing there to hit
  EXPECT_TRUE(gui->_buttonState);
  Seconds(1.5);
  TapOn("LevelSuccessSection/ButtonNormal");
  EXPECT_FALSE(gui->_buttonState);
  EXPECT_EQ(UiStateEvents("MainMenu"), 3);
  Seconds(1.0);
  EXPECT_FALSE(Active("LevelSuccessSection"));
  EXPECT_NEAR(Scale("LevelSuccessSection/ButtonNormal"), 0.0f, 1e-6f);
}

TEST_F(ScreensTest, LargeEarningsGetAThousandsSeparatorOnlyOnTheScreensCount) {
  Build(1, 0);
  StartUp();
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::SucessLevel, true, 250.0f, 5.0f);
  Seconds(3.0);
  EXPECT_EQ(TextAt("LevelSuccessSection/EarnedAmountText"), "1,250");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonNormal/EarnedAmountTextButtonNormal"), "1250");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonRewarded/EarnedAmountTextButtonRewarded"), "5000");
  EXPECT_EQ(TextAt("SafeArea/CollectibleSection/CollectibleText"), "1250");
}

TEST_F(ScreensTest, ANonWholeMultiplierIsWrittenAsAGeneralNumberAndTheEarningsAreTruncated) {
  Build(1, 0);
  StartUp();
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::SucessLevel, true, 3.0f, 2.5f);
  Seconds(3.0);
  EXPECT_EQ(TextAt("LevelSuccessSection/MultiplierAmountText"), "2.5x");
  EXPECT_EQ(TextAt("LevelSuccessSection/EarnedAmountText"), "7");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonNormal/EarnedAmountTextButtonNormal"), "7.5");
  EXPECT_EQ(TextAt("LevelSuccessSection/ButtonRewarded/RewardedMultiplierAmountText"), "10x");
}

TEST_F(ScreensTest, TheAutopilotsTapPointReachesTheShownScreensButtonThroughTheHitTest) {
  Build(1, 20);
  StartUp();
  Vec2 point;
  EXPECT_FALSE(gui->ResultButtonScreenPoint(ButtonType::Rewarded, point));  // no result screen up
  EXPECT_FALSE(gui->PressResultButton());
  Key(Key::H);
  Seconds(1.0);
  gui->SetUIState(UIState::SucessLevel, true, 4.0f, 3.0f);
  Seconds(1.0);
  EXPECT_EQ(gui->coinCounter(), 32);  // the screen counts up to the balance its 4 x 3 will make
  ASSERT_TRUE(gui->ResultButtonScreenPoint(ButtonType::Rewarded, point));
  Tap(point);
  EXPECT_FALSE(gui->buttonState());
  ASSERT_FALSE(gui->stateRequests().empty());
  EXPECT_EQ(gui->stateRequests().back().state, UIState::MainMenu);
  EXPECT_FALSE(gui->PressResultButton());  // the press was taken
  Seconds(1.0);
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
  EXPECT_EQ(gui->coinCounter(), 20);  // the stored total again (nothing credits it without a session)
}

}  // namespace
}  // namespace ff::test

// The in-game display: the racing place with its size tags and pop, and the coin counter's additions.
#include <set>
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "game/services/AudioManager.h"
#include "game/services/ResourceLoader.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/NullMixer.h"

namespace ff::test {
namespace {

class HudTest : public ScreensTest {
 protected:
  void InPlay() {
    Build(1, 50);
    StartUp();
    Key(Key::H);
    Seconds(1.0);
    ASSERT_EQ(gui->guiActiveState, UIState::InGame);
  }
  static constexpr const char* Place = "SafeArea/CurrentLevelProgress/RaceTypeLevelText";
  static constexpr const char* Count = "SafeArea/CollectibleSection/CollectibleText";
};

TEST_F(HudTest, PlacesReadAsOrdinalsWithSizeTagsAndPopOnlyWhenTheyChange) {
  InPlay();
  struct Case {
    int place;
    const char* text;
  };
  const std::vector<Case> cases = {
      {1, "<size=55>1</size><size=9> </size>st"},   {2, "<size=55>2</size><size=9> </size>nd"},
      {3, "<size=55>3</size><size=9> </size>rd"},   {4, "<size=55>4</size><size=9> </size>th"},
      {11, "<size=55>11</size><size=9> </size>th"}, {12, "<size=55>12</size><size=9> </size>th"},
  };
  for (const Case& c : cases) {
    gui->UpdateRacingPos(c.place);
    EXPECT_EQ(TextAt(Place), c.text);
    EXPECT_NEAR(Scale(Place), 1.5f, 1e-5f) << c.place;  // the pop starts large
    Seconds(0.5);
    EXPECT_NEAR(Scale(Place), 1.0f, 1e-5f) << c.place;
    // Asked again every physics step with the same place: no pop.
    gui->UpdateRacingPos(c.place);
    Frame();
    EXPECT_NEAR(Scale(Place), 1.0f, 1e-5f) << c.place;
  }
  // A change during a running pop completes it first, so the label never creeps from 1.5 upwards.
  gui->UpdateRacingPos(2);
  Frames(3);
  gui->UpdateRacingPos(3);
  Seconds(0.5);
  EXPECT_NEAR(Scale(Place), 1.0f, 1e-5f);
}

TEST_F(HudTest, ThePlaceIsLeftAloneWhileTheProgressSectionIsClosed) {
  Build(1, 0);
  StartUp();
  const std::string before = TextAt(Place);
  gui->UpdateRacingPos(7);
  EXPECT_EQ(TextAt(Place), before);
}

TEST_F(HudTest, CoinAdditionsCountUpAndSendAtMostTwentyIcons) {
  InPlay();
  struct Case {
    int amount;
    int icons;
  };
  int expected = 0;
  for (const Case& c : {Case{0, 0}, Case{1, 1}, Case{35, 20}}) {
    gui->AddCollectibleToUI(c.amount, GUIManager::DefaultCollectibleSpreadFactor, 1.5f, false, false,
                            Vec3(540, 900, 0));
    Frame();
    EXPECT_EQ(FlyingIcons(), c.icons) << c.amount;
    expected += c.amount;
    Seconds(1.2);  // count-up 0.5 s after 0.5 s; two legs of at most 0.5 s each
    EXPECT_EQ(FlyingIcons(), 0) << c.amount;
    EXPECT_EQ(TextAt(Count), std::to_string(expected)) << c.amount;
  }
}

TEST_F(HudTest, TheCoinSoundPlaysAtTheStartAndForEachArrivingIconOfABurst) {
  SceneObject& sound = scene.CreateObject("AudioManager");
  sound.SetTag("AudioManager");
  sound.AddComponent<AudioManager>();
  InPlay();
  NullMixer& mixer = dynamic_cast<NullMixer&>(AudioOutput::Of(engine).mixer());
  const auto coin = ResourceLoader::LoadAudioClip("Sound/SFX/CoinPickup");
  struct Case {
    int amount;
    int plays;
  };
  for (const Case& c : {Case{0, 1}, Case{1, 1}, Case{35, 21}}) {
    // Every start is seen: a coin blip outlasts a frame.
    std::set<long long> starts;
    gui->AddCollectibleToUI(c.amount, GUIManager::DefaultCollectibleSpreadFactor, 1.5f, false, false,
                            Vec3(540, 900, 0));
    for (int f = 0; f < 90; ++f) {
      Frame();
      for (const NullMixer::Voice* v : mixer.Playing()) {
        if (v->clip == coin) starts.insert(v->started);
      }
    }
    EXPECT_EQ(static_cast<int>(starts.size()), c.plays) << c.amount;
  }
}

TEST_F(HudTest, TwoAdditionsInQuickSuccessionLoseNoCoin) {
  InPlay();
  gui->AddCollectibleToUI(3, GUIManager::DefaultCollectibleSpreadFactor, 1.5f, false, false, Vec3(540, 900, 0));
  Seconds(0.6);  // the first count-up is running
  const int midway = std::stoi(TextAt(Count));
  EXPECT_LT(midway, 3);
  gui->AddCollectibleToUI(4, GUIManager::DefaultCollectibleSpreadFactor, 1.5f, false, false, Vec3(540, 900, 0));
  EXPECT_EQ(TextAt(Count), "3");  // the first one jumped to its end before the second read the label
  Seconds(1.5);
  EXPECT_EQ(TextAt(Count), "7");
  // Back in the menu the counter shows the stored total again.
  gui->SetUIState(UIState::MainMenu);
  Seconds(0.3);
  EXPECT_EQ(TextAt(Count), "50");
}

TEST_F(HudTest, TheFloatingLabelStaysPutCountsUpAndFadesAfterTheLastPickup) {
  InPlay();
  SceneObject& label = Obj("SafeArea/CollectibleSection/CollectedAmountText");
  Text& text = *label.GetComponent<Text>();
  gui->AddFloatingText(1.0f, 1.0f, Vec3(300, 800, 0));  // no camera here: the point is taken as it is
  const float x = label.transform().position().x;
  EXPECT_NEAR(x, 350.0f, 1e-3f);
  for (int i = 2; i <= 3; ++i) {
    Seconds(1.0);
    gui->AddFloatingText(1.0f, 1.0f, Vec3(900, 100, 0));
    EXPECT_EQ(text.text, "+" + std::to_string(i));
    EXPECT_NEAR(label.transform().position().x, x, 1e-3f);
  }
  Seconds(1.6);
  EXPECT_TRUE(gui->_floatingTextOnGoing);
  EXPECT_GT(text.color.a, 0.99f);
  Seconds(0.6);  // 1.75 s after the last pickup the label has faded out
  EXPECT_FALSE(gui->_floatingTextOnGoing);
  EXPECT_LT(text.color.a, 1e-4f);
}

}  // namespace
}  // namespace ff::test

// The level map for the block of five levels, the tutorial's finger and the dimmer.
#include <string>
#include <vector>

#include "ScreensFixture.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace ff::test {
namespace {

using LevelMapTest = ScreensTest;

std::string Box(int i) { return "SafeArea/LevelsSection/LevelBox" + std::to_string(i); }
std::string KeyIcon(int i) { return "SafeArea/LevelsSection/Level" + std::to_string(i) + "KeyIcon"; }

// What the map must show for one saved level. Blocks hold five levels, so level 10 gives
// firstNumber 6 (the figure on box 1) and currentBox 5, counted from 1. The slider gains 20 for
// each finished box, hence 80 there. keyBoxes lists the boxes whose key is visible: of 2 and 4,
// those still ahead of the current box.
struct MapCase {
  int level;
  int firstNumber;
  int currentBox;
  std::vector<int> keyBoxes;
  float slider;
  bool skullPulses;
};

class LevelMapCases : public ScreensTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LevelMapCases, ShowsTheBlockOfTheCurrentLevel) {
  const MapCase& c = GetParam();
  Build(c.level, 0);
  StartUp();
  Seconds(0.5);  // pulses are under way
  for (int i = 1; i <= 5; ++i) {
    SceneObject& box = Obj(Box(i));
    Image& image = *box.GetComponent<Image>();
    EXPECT_EQ(TextAt(Box(i) + "/Text"), std::to_string(c.firstNumber + i - 1)) << "box " << i;
    EXPECT_GT(image.color.a, 0.99f) << "box " << i;
    // Finished boxes rest at 0.85 and coming ones at 1, so both are compared exactly. The current
    // box is caught somewhere in its pulse, so only growth beyond 1 can be asserted.
    const float scale = box.transform().localScale().x;
    if (i < c.currentBox) {
      EXPECT_EQ(image.sprite, gui->_levelCompletedSprite) << "box " << i;
      EXPECT_NEAR(scale, 0.85f, 1e-5f) << "box " << i;
    } else if (i == c.currentBox) {
      EXPECT_EQ(image.sprite, gui->_levelCurrentSprite) << "box " << i;
      EXPECT_GT(scale, 1.0f) << "box " << i;
    } else {
      EXPECT_EQ(image.sprite, gui->_levelNextSprite) << "box " << i;
      EXPECT_NEAR(scale, 1.0f, 1e-5f) << "box " << i;
    }
  }
  // Only the first four boxes have a key icon; the fifth carries the skull. A hidden key is
  // recognised by zero alpha.
  for (int i = 1; i <= 4; ++i) {
    const bool key = std::find(c.keyBoxes.begin(), c.keyBoxes.end(), i) != c.keyBoxes.end();
    EXPECT_NEAR(Obj(KeyIcon(i)).GetComponent<Image>()->color.a, key ? 1.0f : 0.0f, 1e-4f) << "key " << i;
  }
  EXPECT_FLOAT_EQ(Obj("SafeArea/LevelsSection/LevelProgress").GetComponent<Slider>()->value(), c.slider);
  SceneObject& skull = Obj("SafeArea/LevelsSection/Level5SkullIcon");
  EXPECT_GT(skull.GetComponent<Image>()->color.a, 0.99f);  // always shown
  // The skull's pulse shrinks it, unlike the current box's. Comparing with the flag also checks
  // that it stays at full size when level five of the block is not current.
  EXPECT_EQ(skull.transform().localScale().x < 0.999f, c.skullPulses);
}

// Levels 1 and 6 differ only in their numbers, which shows the pattern restarting with each block;
// 5 and 10 are the block ends.
INSTANTIATE_TEST_SUITE_P(Levels, LevelMapCases,
                         ::testing::Values(MapCase{1, 1, 1, {2, 4}, 0.0f, false}, MapCase{3, 1, 3, {4}, 40.0f, false},
                                           MapCase{5, 1, 5, {}, 80.0f, true}, MapCase{6, 6, 1, {2, 4}, 0.0f, false},
                                           MapCase{10, 6, 5, {}, 80.0f, true}),
                         [](const ::testing::TestParamInfo<MapCase>& testCase) {
                           return "Level" + std::to_string(testCase.param.level);
                         });

TEST_F(LevelMapTest, ReopeningAfterAGameStopsThePreviousPulseBeforeTheNewSpritesAreSet) {
  Build(1, 0);
  StartUp();
  Seconds(0.4);  // box 1 is mid-pulse
  // Without a pulse running at this point, the reopening below would have nothing to stop.
  ASSERT_GT(Obj(Box(1)).transform().localScale().x, 1.0f);
  Key(Key::H);
  Seconds(1.0);
  EXPECT_FALSE(Active("SafeArea/LevelsSection"));
  PlayerPreferences::Instance().IncreaseLevel();  // the level was won
  Key(Key::G);
  Seconds(1.0);
  EXPECT_EQ(Obj(Box(1)).GetComponent<Image>()->sprite, gui->_levelCompletedSprite);
  // A pulse surviving from the first opening would move box 1 away from its exact finished size.
  EXPECT_NEAR(Obj(Box(1)).transform().localScale().x, 0.85f, 1e-5f);
  EXPECT_GT(Obj(Box(2)).transform().localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(Obj("SafeArea/LevelsSection/LevelProgress").GetComponent<Slider>()->value(), 20.0f);
}

TEST_F(LevelMapTest, TheTutorialFingerStrokesAndRestsWhenClosed) {
  Build(1, 0);
  SceneObject& finger = Obj("SafeArea/ControllerSection/Finger");
  // Read before StartUp, because the stroke then moves the finger away from this position.
  const float rest = finger.transform().localPosition().x;
  StartUp();
  Seconds(0.5);
  EXPECT_LT(finger.transform().localPosition().x, rest - 1.0f);
  Key(Key::H);
  Seconds(0.5);
  EXPECT_FALSE(Active("SafeArea/ControllerSection"));
  EXPECT_NEAR(finger.transform().localPosition().x, rest, 1e-3f);
}

TEST_F(LevelMapTest, TheDimmerIgnoresARepeatedShowAndARepeatedHide) {
  Build(1, 0);
  StartUp();
  int runs = 0;
  gui->DoDimBg([&runs] { ++runs; });
  // The two callbacks add different amounts so the total tells them apart: 1 means only the first
  // ran, 10 only the second, 11 both.
  gui->DoDimBg([&runs] { runs += 10; });
  Seconds(0.4);
  EXPECT_EQ(runs, 1);
  EXPECT_NEAR(Obj("DIMBg").GetComponent<Image>()->color.a, GUIManager::DimAmount, 1e-4f);
  gui->KillDimBg();
  Seconds(0.4);
  EXPECT_FALSE(Active("DIMBg"));
  gui->KillDimBg();
  Frame();
  EXPECT_FALSE(Active("DIMBg"));
}

// Each key and the skull sit on their own box (touching it, their middle over it), never between two.
TEST_F(LevelMapTest, MarkersSitOnTheirBoxes) {
  Build(1, 0);
  StartUp();
  engine.Service<UiSystem>().Layout();
  auto rect = [&](const std::string& path) { return Obj(path).GetComponent<RectTransform>()->screenRect(); };
  for (int i = 1; i <= 5; ++i) {
    const Rect marker = rect(i < 5 ? KeyIcon(i) : std::string("SafeArea/LevelsSection/Level5SkullIcon"));
    const Rect box = rect(Box(i));
    EXPECT_GT(marker.center().x, box.xMin()) << i;
    EXPECT_LT(marker.center().x, box.xMax()) << i;
    // Screen y grows upwards, so the marker's lower edge must not lie above the box's upper edge.
    EXPECT_LE(marker.yMin(), box.yMax()) << "box " << i << ": the marker floats above it";
    EXPECT_GT(marker.center().y, box.center().y) << i;
  }
}

}  // namespace
}  // namespace ff::test

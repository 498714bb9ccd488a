// The whole game on the small test course: the start press, coins, wings and the gate reach the event
// log, and a straight run ends in a won result whose coins are credited to the player record.
#include <gtest/gtest.h>

#include "GameFixture.h"
#include "game/flow/SceneManager.h"
#include "game/services/EventLog.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"

namespace ff {
namespace {

class TestCourse : public test::GameFixture {
 protected:
  void SetUp() override {
    UseTestCourse();
    LoadMainScene();
    Frame();
    session = FindWithTag("SceneManager")->GetComponent<SceneManager>();
    gui = FindWithTag("GUIManager")->GetComponent<GUIManager>();
  }
  SceneManager* session = nullptr;
  GUIManager* gui = nullptr;
};

TEST_F(TestCourse, StraightRunWinsAndCreditsCoinsTimesMultiplier) {
  ASSERT_EQ(session->state, SceneState::MainMenu);
  ASSERT_EQ(events().Last("level")->Int("layout"), 1);
  EXPECT_EQ(session->enemies.size(), 0u);

  ASSERT_TRUE(WaitForMenu());
  PointerDown(ScreenCenter());
  Frame();
  Frame();  // a frame may pass without a physics step, and only a step reads the press
  EXPECT_EQ(session->state, SceneState::InGame);
  ASSERT_TRUE(RunUntil([&] { return gui->guiActiveState == UIState::SucessLevel; }, 60.0))
      << "events: " << ::testing::PrintToString(EventNames());

  const EventLog::Event* win = events().Last("win");
  ASSERT_NE(win, nullptr);
  EXPECT_EQ(events().Count("coin"), 3u);
  EXPECT_GE(events().Count("wings"), 2u);
  EXPECT_EQ(events().Count("gate"), 1u);
  EXPECT_EQ(events().Count("death"), 0u);

  PointerUp(ScreenCenter());
  Frame();
  ASSERT_TRUE(gui->PressResultButton());
  const EventLog::Event* credited = events().Last("coins_credited");
  ASSERT_NE(credited, nullptr);
  const int multiplier = win->Int("multiplier");
  EXPECT_GE(multiplier, 1);
  EXPECT_EQ(credited->Int("coins"), 3);
  EXPECT_EQ(credited->Int("credited"), 3 * multiplier);
  EXPECT_EQ(store().GetInt(PlayerPreferences::COIN, -1), 3 * multiplier);
  EXPECT_EQ(store().GetInt(PlayerPreferences::LEVEL, -1), 2);
  const EventLog::Event* end = events().Last("session_end");
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(end->String("result"), "won");
  ASSERT_EQ(analytics().events().size(), 2u);
  EXPECT_TRUE(analytics().events()[1].levelCompleted);
}

}  // namespace
}  // namespace ff

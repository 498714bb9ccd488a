// Level progression: the stored level cycles through the four layouts, a win advances it and a loss
// does not, and the next level is built 0.2 s of real time after the result button.
#include <gtest/gtest.h>

#include "FlowFixture.h"
#include "platform/analytics/MemoryAnalytics.h"

namespace ff::test {
namespace {

TEST_F(FlowTest, LevelsCycleThroughTheFourLayouts) {
  const std::pair<int, int> cases[] = {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 1}, {8, 4}, {9, 1}, {12, 4}, {13, 1}};
  for (const auto& [level, layout] : cases) EXPECT_EQ(lm->GetRealLevelToPlay(level), layout) << level;
}

TEST_F(FlowTest, WinsAdvanceTheLevelAndLossesRepeatIt) {
  struct Step {
    bool won;
    int storedAfter;
    int layoutAfter;
  };
  // Four wins take the record from 1 to 5, which plays layout 1 again; a loss keeps it.
  const Step steps[] = {{true, 2, 2}, {true, 3, 3}, {false, 3, 3}, {true, 4, 4}, {true, 5, 1}, {false, 5, 1}};
  for (const Step& s : steps) {
    const int played = lm->currentLevel();
    SCOPED_TRACE(played);
    Play();
    Finish(s.won);
    ASSERT_TRUE(gui->PressResultButton());
    const auto* finished = log().Last("analytics");
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(finished->String("name"), "game_finished");
    EXPECT_EQ(finished->String("level"), std::to_string(played));
    EXPECT_EQ(finished->Bool("completed"), s.won);
    EXPECT_FLOAT_EQ(finished->Float("score"), s.won ? 1.0f : 0.0f);
    EXPECT_EQ(record().GetLevel(), s.storedAfter);
    Seconds(0.25);
    EXPECT_EQ(lm->currentLevel(), s.storedAfter);
    EXPECT_EQ(sm->layout(), s.layoutAfter);
    EXPECT_FLOAT_EQ(sm->finishLine->transform().position().y, 2.0f * static_cast<float>(s.layoutAfter));
    // Only the new level's world and player exist.
    EXPECT_EQ(Alive("Level" + std::to_string(s.layoutAfter)), 1);
    EXPECT_EQ(Alive("Player"), 1);
    EXPECT_EQ(sm->enemies.size(), 3u);
  }
  EXPECT_EQ(record().GetWinCount(), 4);
  EXPECT_EQ(record().GetLoseCount(), 2);
}

TEST_F(FlowTest, NextLevelWaitsRealTimeNotGameTime) {
  Play();
  Finish(true);
  engine.time().SetScale(0.1f);
  ASSERT_TRUE(gui->PressResultButton());
  Seconds(0.18);
  EXPECT_FALSE(sm->world) << "not before 0.2 s of real time";
  Seconds(0.04);
  ASSERT_TRUE(sm->world);
  EXPECT_EQ(sm->layout(), 2);
  EXPECT_EQ(sm->state, SceneState::MainMenu);
}

TEST_F(FlowTest, AStoredLevelPastTheLastLayoutStartsWithItsOwnNumber) {
  for (int i = 0; i < 4; ++i) record().IncreaseLevel();
  sm->EndSession();
  Frame();
  lm->InitWithLevel(record().GetLevel());  // as a launch with level 5 stored would
  EXPECT_EQ(sm->layout(), 1);
  Play();
  const auto* started = log().Last("analytics");
  ASSERT_NE(started, nullptr);
  EXPECT_EQ(started->String("level"), "5");
  auto* analytics = dynamic_cast<MemoryAnalytics*>(&AnalyticsService::Of(engine));
  ASSERT_NE(analytics, nullptr);
  ASSERT_FALSE(analytics->events().empty());
  EXPECT_EQ(analytics->events().back().level, "5");
}

}  // namespace
}  // namespace ff::test

// The display set-up at start, and the stand-in interface's guards: no Preload requests, result
// buttons that take one press and only while a result screen is up.
#include <gtest/gtest.h>

#include <stdexcept>

#include "FlowFixture.h"
#include "TestEngine.h"
#include "game/flow/GameManager.h"

namespace ff::test {
namespace {

class GameManagerTest : public EngineTest {};

TEST_F(GameManagerTest, RendersSevenHundredTwentyWideAtTheScreensAspect) {
  struct Case {
    int width, height, renderHeight;
  };
  for (const Case& c : {Case{1080, 1920, 1280}, Case{1080, 2340, 1560}, Case{1125, 2436, 1559},
                        Case{720, 1280, 1280}, Case{1440, 3200, 1600}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    engine.screen().SetSize(c.width, c.height);
    engine.screen().SetResolution(0, 0);
    SceneObject& o = scene.CreateObject("GameManager");
    o.AddComponent<GameManager>();
    EXPECT_EQ(engine.screen().renderWidth(), 720);
    EXPECT_EQ(engine.screen().renderHeight(), c.renderHeight);
    EXPECT_EQ(engine.screen().vSyncCount(), 0);
    EXPECT_EQ(engine.screen().targetFrameRate(), 60);
    scene.Destroy(o);
    Frame();
  }
}

TEST_F(FlowTest, PreloadIsNoStateToAskFor) {
  const auto before = gui->stateRequests().size();
  try {
    gui->SetUIState(UIState::Preload);
    FAIL() << "no error";
  } catch (const std::out_of_range& e) {
    EXPECT_NE(std::string(e.what()).find("uiState"), std::string::npos);
  }
  EXPECT_EQ(gui->stateRequests().size(), before);
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
}

TEST_F(FlowTest, ResultButtonsAnswerOnlyOnAResultScreen) {
  EXPECT_FALSE(gui->PressResultButton());
  Play();
  EXPECT_FALSE(gui->PressResultButton());
  EXPECT_EQ(sm->state, SceneState::InGame);
  Finish(false);
  EXPECT_TRUE(gui->buttonState());
  EXPECT_THROW(gui->LevelFailButtons(static_cast<ButtonType>(7)), std::out_of_range);
  // The bad press used up the screen's one press, as a real one would.
  EXPECT_FALSE(gui->PressResultButton());
  EXPECT_EQ(sm->state, SceneState::DeadStage);
}

TEST_F(FlowTest, StartUpAsksForTheMenuWithoutDelay) {
  ASSERT_GE(gui->stateRequests().size(), 1u);
  const auto& first = gui->stateRequests().front();
  EXPECT_EQ(first.state, UIState::MainMenu);
  EXPECT_FALSE(first.delayBeforeTransition);
  EXPECT_EQ(gui->guiActiveState, UIState::MainMenu);
  EXPECT_EQ(gui->coinCounter(), record().coins());
}

}  // namespace
}  // namespace ff::test

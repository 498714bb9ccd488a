// The runtime core the three front-ends share: what a frame runs and in which order, the cap on a
// measured frame, and the set-up on a front-end's platform.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/GameRuntime.h"
#include "app/ScriptedInput.h"
#include "game/services/PlayerPreferences.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"

namespace ff {
namespace {

using app::GameRuntime;
using app::ScriptedInput;

// Checks how GameRuntime advances time, takes turns between its players and sets itself up.
// Players are handed over at construction and act as frames run, while Init takes a Platform whose
// callbacks install the record and the services. The set-up tests pass callbacks that note their
// turn in the fixture, so the order of start-up can be compared afterwards.
TEST(GameRuntimeTest, AMeasuredFrameIsCappedAtAQuarterSecondAndAFixedOneIsTakenAsGiven) {
  struct Case {
    bool measured;
    double delta, expected;
  };
  for (const Case c : {Case{true, 0.016, 0.016}, Case{true, 0.25, 0.25}, Case{true, 3.0, 0.25},
                       Case{false, 0.5, 0.5}}) {
    // A new runtime for each case starts real time at 0, so after one frame RealNow equals the
    // step that was taken.
    GameRuntime runtime(app::Options{}, GameRuntime::Players{});
    if (c.measured) {
      runtime.RealFrame(c.delta);
    } else {
      runtime.Frame(c.delta);
    }
    EXPECT_DOUBLE_EQ(runtime.engine().time().RealNow(), c.expected) << (c.measured ? "measured " : "fixed ") << c.delta;
  }
}

TEST(GameRuntimeTest, TheScriptPlaysFirstAndTheComputerPlayerTakesOverWhereItEnds) {
  GameRuntime::Players players;
  players.script = std::make_unique<ScriptedInput>(std::vector<ScriptedInput::Action>{
      {0.05, ScriptedInput::Type::Down, Vec2(10.0f, 10.0f)}, {0.10, ScriptedInput::Type::Up, Vec2(10.0f, 10.0f)}});
  std::vector<double> playerTurns;  // the game time at each of the computer player's looks
  // The time noted is the one before the frame advances the clock, so a look in the first frame
  // would note 0.
  players.computerPlayer = [&playerTurns](Engine& engine, double) { playerTurns.push_back(engine.time().Now()); };
  GameRuntime runtime(app::Options{}, std::move(players));
  for (int i = 0; i < 12; ++i) runtime.Frame(1.0 / 60.0);
  ASSERT_FALSE(playerTurns.empty());
  EXPECT_TRUE(runtime.script()->finished());
  // The script's last action is fed before the frame that reaches 0.10 s (the sixth, from 5/60 s);
  // the player looks in that same frame, right after it, and in every later one.
  EXPECT_DOUBLE_EQ(playerTurns.front(), 5.0 / 60.0);
  // The looks fall at 5/60 to 11/60 s, one in each of frames six to twelve, which makes seven.
  EXPECT_EQ(playerTurns.size(), 12u - 5u);
}

class GameRuntimeSetUpTest : public ::testing::Test {
 protected:
  // The callbacks capture the fixture, so the returned platform must not be used after the test
  // object is gone.
  GameRuntime::Platform TestPlatform() {
    GameRuntime::Platform platform;
    platform.resourceRoots = {FF_TEST_GENERATED_RESOURCES, FF_TEST_RESOURCES};
    platform.installRecord = [this](Engine& engine) -> KeyValueStore& {
      steps_.push_back("record");
      // The store's ownership moves into Install, and the callback passes on the reference it
      // returns.
      return StoreFactory::Install(engine, std::make_unique<MemoryStore>());
    };
    platform.installServices = [this](Engine& engine) {
      // A scene without root objects shows that the main scene has not been loaded yet.
      steps_.push_back(engine.scene().RootObjects().empty() ? "services before the scene" : "services after the scene");
      storedLevel_ = StoreFactory::Of(engine).GetInt(PlayerPreferences::LEVEL, 0);
    };
    return platform;
  }
  std::vector<std::string> steps_;
  // Stays -1 if the services callback never runs, while 0 would mean that it ran but found no
  // level in the record.
  int storedLevel_ = -1;
};

TEST_F(GameRuntimeSetUpTest, TheRecordThenTheFrontEndsServicesAreInstalledBeforeTheMainSceneLoads) {
  app::Options options;
  // The value 3 differs from both the -1 start value and the 0 fallback, so it can only come from
  // this option.
  options.startLevel = 3;
  GameRuntime runtime(options, GameRuntime::Players{});
  runtime.Init(TestPlatform());
  EXPECT_EQ(steps_, (std::vector<std::string>{"record", "services before the scene"}));
  EXPECT_EQ(storedLevel_, 3) << "the start level is in the record before anything reads it";
  EXPECT_FALSE(runtime.engine().scene().FindObjectsWithTag("SceneManager").empty());
}

TEST_F(GameRuntimeSetUpTest, AMissingMainSceneIsAFileNotFoundErrorNamingIt) {
  // The folder exists but is empty, so the error comes from the scene that is missing in it and
  // not from a missing root.
  const std::filesystem::path empty = std::filesystem::path(::testing::TempDir()) / "ff_runtime_no_resources";
  std::filesystem::create_directories(empty);
  GameRuntime::Platform platform = TestPlatform();
  // Replaces both test roots, otherwise the main scene would still be found there.
  platform.resourceRoots = {empty.string()};
  GameRuntime runtime(app::Options{}, GameRuntime::Players{});
  try {
    runtime.Init(platform);
    ADD_FAILURE() << "Init loaded a scene that is not there";
  } catch (const FileNotFoundError& e) {
    EXPECT_NE(std::string(e.what()).find("Scenes/Main"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ff

// The autopilot through the game binary's headless path: it plays whole sessions of the real
// layouts with the pointer alone, runs of N sessions print N well-formed result lines, a seed fixes
// the run, and what it fed can be recorded and replayed to the same result.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRuntime.h"
#include "app/InputRecorder.h"
#include "app/ScriptedInput.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

struct Played {
  int code = 0;
  std::string out, err;
  std::vector<nlohmann::json> lines;
};

class AutopilotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("ff_autopilot_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Every run gets a fresh player record, so it starts at level 1 (or the level asked for).
  Played Play(std::vector<std::string> args) {
    const fs::path data = dir_ / ("run" + std::to_string(runs_++));
    fs::create_directories(data);
    args.insert(args.end(), {"--headless", "--data-dir", data.string()});
    const app::ParseResult parsed = app::ParseCommandLine(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out, err;
    Played r;
    r.code = app::RunHeadless(parsed.options, out, err);
    r.out = out.str();
    r.err = err.str();
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(nlohmann::json::parse(line));
    return r;
  }

  fs::path dir_;
  int runs_ = 0;
};

void ExpectWellFormed(const nlohmann::json& line) {
  SCOPED_TRACE(line.dump());
  for (const char* key : {"level", "layout", "multiplier", "coins", "credited", "place"}) {
    ASSERT_TRUE(line.contains(key) && line[key].is_number_integer()) << key;
  }
  ASSERT_TRUE(line["result"] == "won" || line["result"] == "failed");
  const int layout = line["layout"];
  EXPECT_GE(layout, 1);
  EXPECT_LE(layout, 4);
  EXPECT_GE(line["multiplier"].get<int>(), 1);
  EXPECT_GE(line["place"].get<int>(), 1);
  const int credited = line["credited"], coins = line["coins"], multiplier = line["multiplier"];
  EXPECT_EQ(credited, coins * (line["result"] == "won" ? multiplier : 1));
  // Every layout takes more than half a minute to run, and a session ends well before the cap.
  EXPECT_GT(line["seconds"].get<double>(), 5.0);
  EXPECT_LT(line["seconds"].get<double>(), 120.0);
}

TEST_F(AutopilotTest, PlaysSessionsInARowOnTheRealLayoutsAndASeedFixesTheRun) {
  const Played first = Play({"--autoplay", "--levels", "2", "--seed", "1"});
  ASSERT_EQ(first.code, 0) << first.err;
  ASSERT_EQ(first.lines.size(), 2u) << first.out;
  for (const nlohmann::json& line : first.lines) ExpectWellFormed(line);
  // The first layout is the gentle one: the autopilot wins it, through a bonus wall.
  EXPECT_EQ(first.lines[0]["level"], 1);
  EXPECT_EQ(first.lines[0]["result"], "won") << first.out;
  EXPECT_GT(first.lines[0]["multiplier"].get<int>(), 1);
  // A win moves the player record on: the next session is the next level.
  EXPECT_EQ(first.lines[1]["level"], 2);
  EXPECT_EQ(first.lines[1]["layout"], 2);

  const Played again = Play({"--autoplay", "--levels", "2", "--seed", "1"});
  EXPECT_EQ(again.out, first.out);
}

TEST_F(AutopilotTest, StartsAtTheAskedLevelAndPlaysItOut) {
  const Played r = Play({"--autoplay", "--levels", "1", "--start-level", "4", "--seed", "2"});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(r.lines.size(), 1u) << r.out;
  ExpectWellFormed(r.lines[0]);
  EXPECT_EQ(r.lines[0]["level"], 4);
  EXPECT_EQ(r.lines[0]["layout"], 4);
}

// What the autopilot fed, written as a script, plays the same session again without it.
TEST_F(AutopilotTest, RecordedInputReplaysTheSameSession) {
  const std::string script = (dir_ / "played.json").string();
  const Played played = Play({"--autoplay", "--levels", "1", "--seed", "5", "--record-input", script});
  ASSERT_EQ(played.code, 0) << played.err;
  ASSERT_EQ(played.lines.size(), 1u);

  std::ifstream in(script);
  std::ostringstream text;
  text << in.rdbuf();
  const app::ScriptedInput parsed = app::ScriptedInput::Parse(text.str(), script);
  ASSERT_FALSE(parsed.actions().empty());
  EXPECT_EQ(parsed.actions().front().type, app::ScriptedInput::Type::Down);  // the press that starts it

  const Played replayed = Play({"--input", script, "--levels", "1", "--seed", "5"});
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out);

  // A scripted run recorded again gives the same script back.
  const std::string again = (dir_ / "again.json").string();
  Play({"--input", script, "--levels", "1", "--seed", "5", "--record-input", again});
  std::ifstream in2(again);
  std::ostringstream text2;
  text2 << in2.rdbuf();
  EXPECT_EQ(text2.str(), text.str());
}

TEST_F(AutopilotTest, TheRecordingWritesEveryKindOfActionInTheScriptFormat) {
  app::InputRecorder recorder;
  Input input;
  using T = app::ScriptedInput::Type;
  recorder.Feed(input, {0.008333, T::Down, Vec2(540.0f, 576.0f), Key::None});
  recorder.Feed(input, {0.025, T::Move, Vec2(552.5f, 576.0f), Key::None});
  recorder.Feed(input, {0.041667, T::Up, Vec2(552.5f, 576.0f), Key::None});
  recorder.Feed(input, {1.5, T::Key, Vec2(0.0f), Key::J});
  recorder.Feed(input, {1.5, T::Key, Vec2(0.0f), Key::LeftArrow});
  const std::string json = recorder.ToJson();
  const app::ScriptedInput back = app::ScriptedInput::Parse(json, "recorded.json");
  ASSERT_EQ(back.actions().size(), 5u) << json;
  for (std::size_t i = 0; i < 5; ++i) {
    const auto& a = recorder.actions()[i];
    const auto& b = back.actions()[i];
    EXPECT_NEAR(b.t, a.t, 1e-6) << i;
    EXPECT_EQ(b.type, a.type) << i;
    EXPECT_EQ(b.key, a.key) << i;
    if (a.type != T::Key) {
      EXPECT_EQ(b.position, a.position) << i;
    }
  }
  EXPECT_TRUE(input.PointerHeld() == false);  // the up was fed after the down

  EXPECT_THROW(recorder.Write((dir_ / "no" / "such" / "dir" / "x.json").string()), std::runtime_error);
}

TEST_F(AutopilotTest, CommandLineOptionsOfTheAutopilotAndTheRecording) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr when the line is good
  } cases[] = {
      {{"--autoplay", "--record-input", "out.json"}, nullptr},
      {{"--autoplay", "--start-level", "3"}, nullptr},
      {{"--record-input"}, "option --record-input needs a value"},
      {{"--start-level", "0"}, "option --start-level needs a whole number of at least 1, not '0'"},
      {{"--start-level", "x"}, "option --start-level needs a whole number of at least 1, not 'x'"},
  };
  for (const Case& c : cases) {
    const app::ParseResult r = app::ParseCommandLine(c.args);
    SCOPED_TRACE(c.args.front());
    if (c.error == nullptr) {
      EXPECT_TRUE(r.ok()) << r.error;
    } else {
      EXPECT_EQ(r.error, c.error);
    }
  }
  const app::ParseResult r = app::ParseCommandLine({"--record-input", "out.json", "--start-level", "3"});
  EXPECT_EQ(r.options.recordInputFile, "out.json");
  ASSERT_TRUE(r.options.startLevel.has_value());
  EXPECT_EQ(*r.options.startLevel, 3);
}

}  // namespace
}  // namespace ff

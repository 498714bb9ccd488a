// The game binary's headless run end to end: the stop conditions, the events file, scripted input and
// the result lines, reading the player record it leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRuntime.h"
#include "game/services/PlayerPreferences.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

struct RunOutput {
  int code = 0;
  std::string out, err;
  std::vector<std::string> events;  // the events file's lines
};

class HeadlessRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("ff_headless_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the binary's headless path with `args`; each run gets its own data folder and events file.
  RunOutput Play(std::vector<std::string> args) {
    const std::string name = "run" + std::to_string(runs_++);
    const fs::path data = dir_ / name;
    fs::create_directories(data);
    const fs::path eventsFile = dir_ / (name + ".jsonl");
    args.insert(args.end(), {"--headless", "--data-dir", data.string(), "--events", eventsFile.string()});
    const app::ParseResult parsed = app::ParseCommandLine(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out, err;
    RunOutput r;
    r.code = app::RunHeadless(parsed.options, out, err);
    r.out = out.str();
    r.err = err.str();
    std::ifstream in(eventsFile);
    for (std::string line; std::getline(in, line);) r.events.push_back(line);
    lastData_ = data;
    return r;
  }

  static std::string Data(const char* file) { return std::string(FF_TEST_DATA) + "/harness/" + file; }
  static std::size_t CountEvents(const RunOutput& r, const std::string& name) {
    std::size_t n = 0;
    for (const std::string& l : r.events) n += l.find("\"event\":\"" + name + "\"") != std::string::npos;
    return n;
  }

  fs::path dir_, lastData_;
  int runs_ = 0;
};

TEST_F(HeadlessRunTest, SecondsStopTheRunAndTheEventsFileHasTheStart) {
  const RunOutput r = Play({"--seconds", "2", "--seed", "1"});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "");  // no session finished, so no result line
  ASSERT_FALSE(r.events.empty());
  EXPECT_EQ(CountEvents(r, "level"), 1u);
  EXPECT_EQ(CountEvents(r, "scene_state"), 0u);  // nobody pressed: still in the menu
  EXPECT_EQ(r.events.front().rfind("{\"t\":", 0), 0u) << r.events.front();
}

TEST_F(HeadlessRunTest, BadScriptOrEventsFileStopsTheRunWithTheirName) {
  const fs::path bad = dir_ / "bad.json";
  std::ofstream(bad) << R"([{"t":1,"type":"down","x":1}])";
  RunOutput r = Play({"--seconds", "1", "--input", bad.string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find(bad.string()), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("/0/y"), std::string::npos) << r.err;

  r = Play({"--seconds", "1", "--input", (dir_ / "missing.json").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("missing.json"), std::string::npos) << r.err;

  const app::ParseResult parsed =
      app::ParseCommandLine({"--headless", "--seconds", "1", "--events", (dir_ / "no/such/dir/e.jsonl").string(),
                             "--data-dir", dir_.string()});
  std::ostringstream out, err;
  EXPECT_EQ(app::RunHeadless(parsed.options, out, err), 1);
  EXPECT_NE(err.str().find("no/such/dir/e.jsonl"), std::string::npos) << err.str();
}

TEST_F(HeadlessRunTest, SameScriptAndSeedGiveTheSameEventsAndResult) {
  const std::vector<std::string> args = {"--levels", "1", "--seed", "7", "--input", Data("straight_fail.json")};
  const RunOutput a = Play(args);
  const RunOutput b = Play(args);
  ASSERT_EQ(a.code, 0) << a.err;
  ASSERT_EQ(b.code, 0) << b.err;
  EXPECT_EQ(a.events, b.events);
  EXPECT_EQ(a.out, b.out);
  // The script steers and then holds a drag off the course: the session ends and is reported once.
  EXPECT_EQ(CountEvents(a, "session_end"), 1u);
  EXPECT_GT(CountEvents(a, "coin"), 0u);
  ASSERT_EQ(std::count(a.out.begin(), a.out.end(), '\n'), 1) << a.out;
  EXPECT_EQ(a.out.rfind("{\"level\":1,\"layout\":1,\"result\":", 0), 0u) << a.out;
}

// Scripted from a recorded play of layout 1 (seed 1): steer through the gates, glide every gap, reach
// the finish line, fly the bonus stage, then tap the won result screen. No stop condition is given:
// the run ends when the script is spent and the session it played is closed.
TEST_F(HeadlessRunTest, ScriptedPlayOfARealLayoutWinsAndStoresTheCreditAndTheNextLevel) {
  const RunOutput r = Play({"--seed", "1", "--input", Data("win_layout1.json")});
  ASSERT_EQ(r.code, 0) << r.err;
  ASSERT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
  const nlohmann::json result = nlohmann::json::parse(r.out);
  EXPECT_EQ(result["level"], 1);
  EXPECT_EQ(result["layout"], 1);
  ASSERT_EQ(result["result"], "won") << r.out;
  const int coins = result["coins"], multiplier = result["multiplier"], credited = result["credited"];
  EXPECT_GT(coins, 0);
  EXPECT_GT(multiplier, 1);  // a bonus wall was hit
  EXPECT_EQ(credited, coins * multiplier);
  EXPECT_GT(result["seconds"].get<double>(), 30.0);  // layouts are longer than 30 s

  // The won result screen was requested, with the session's coins and multiplier, before the tap.
  std::size_t requested = r.events.size(), ended = r.events.size();
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    const nlohmann::json e = nlohmann::json::parse(r.events[i]);
    if (e["event"] == "ui_state" && e["state"] == "SucessLevel" && requested == r.events.size()) {
      requested = i;
      EXPECT_EQ(e["coins"].get<double>(), coins);
      EXPECT_EQ(e["multiplier"].get<double>(), multiplier);
    }
    if (e["event"] == "session_end") ended = i;
  }
  EXPECT_LT(requested, ended);
  EXPECT_EQ(CountEvents(r, "death"), 0u);
  EXPECT_EQ(CountEvents(r, "bonus_stage"), 1u);

  std::unique_ptr<KeyValueStore> record = SqliteStore::Open(lastData_.string());
  EXPECT_EQ(record->GetInt(PlayerPreferences::COIN, -1), credited);
  EXPECT_EQ(record->GetInt(PlayerPreferences::LEVEL, -1), 2);
  EXPECT_EQ(record->GetInt(PlayerPreferences::WIN_COUNT, -1), 1);
}

}  // namespace
}  // namespace ff

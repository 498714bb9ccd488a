// The person-like player through the game binary's headless path: it plays the real layouts to a
// result at display cadences from 30 to 144 frames a second and with jittered frames, a seed and a
// cadence fix its run, what it fed replays the same session, and its finger moves as a person's does.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/HeadlessRuntime.h"
#include "app/ScriptedInput.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

struct PersonRun {
  int code = 0;
  std::string out, err;
  std::vector<nlohmann::json> lines;
};

class PersonPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::path(::testing::TempDir()) /
           ("ff_person_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  PersonRun Play(std::vector<std::string> args) {
    const fs::path data = dir_ / ("run" + std::to_string(runs_++));
    fs::create_directories(data);
    args.insert(args.end(), {"--headless", "--data-dir", data.string()});
    const app::ParseResult parsed = app::ParseCommandLine(args);
    EXPECT_TRUE(parsed.ok()) << parsed.error;
    std::ostringstream out, err;
    PersonRun r;
    r.code = app::RunHeadless(parsed.options, out, err);
    r.out = out.str();
    r.err = err.str();
    std::istringstream lines(r.out);
    for (std::string line; std::getline(lines, line);) r.lines.push_back(nlohmann::json::parse(line));
    return r;
  }
  static std::string Read(const std::string& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  fs::path dir_;
  int runs_ = 0;
};

TEST_F(PersonPlayerTest, PlaysEachLayoutToAResultAtDisplayCadences) {
  struct Case {
    const char* layout;
    const char* fps;
    const char* jitter;
  } cases[] = {{"1", "60", "0"}, {"2", "144", "0"}, {"3", "30", "0"}, {"4", "90", "0.4"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("layout ") + c.layout + " at " + c.fps + " fps, jitter " + c.jitter);
    const PersonRun r = Play({"--autoplay=person", "--levels", "1", "--start-level", c.layout, "--seed", "3", "--fps",
                           c.fps, "--jitter", c.jitter});
    ASSERT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.lines.size(), 1u) << r.out;
    EXPECT_EQ(r.lines[0]["layout"].get<int>(), std::stoi(c.layout));
    EXPECT_TRUE(r.lines[0]["result"] == "won" || r.lines[0]["result"] == "failed");
    // It got going (a start tap that was not seen would leave it standing until the cap) and it
    // pressed the result button once it showed (or the run would not have ended).
    EXPECT_GT(r.lines[0]["seconds"].get<double>(), 5.0);
    EXPECT_LT(r.lines[0]["seconds"].get<double>(), 120.0);
  }
}

// The same seed, input and cadence give the same game; what the player fed, replayed as a script at
// that cadence, plays the same session without it.
TEST_F(PersonPlayerTest, ASeedAndACadenceFixTheRunAndItsInputReplaysIt) {
  const std::string script = (dir_ / "played.json").string();
  const std::string events = (dir_ / "events.jsonl").string();
  const std::vector<std::string> cadence = {"--fps", "120", "--jitter", "0.3"};
  auto with = [&](std::vector<std::string> args) {
    args.insert(args.end(), cadence.begin(), cadence.end());
    return args;
  };
  const PersonRun played = Play(with({"--autoplay=person", "--levels", "1", "--seed", "7", "--record-input", script,
                                   "--events", events}));
  ASSERT_EQ(played.code, 0) << played.err;
  ASSERT_EQ(played.lines.size(), 1u);
  const std::string firstEvents = Read(events);

  const PersonRun again = Play(with({"--autoplay=person", "--levels", "1", "--seed", "7", "--events", events}));
  EXPECT_EQ(again.out, played.out);
  EXPECT_EQ(Read(events), firstEvents);

  const PersonRun replayed = Play(with({"--input", script, "--levels", "1", "--seed", "7"}));
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_EQ(replayed.out, played.out);

  // Another cadence is another game for a person: frames fall elsewhere, so do its reactions.
  const PersonRun other = Play({"--autoplay=person", "--levels", "1", "--seed", "7", "--fps", "60"});
  ASSERT_EQ(other.code, 0) << other.err;
  EXPECT_NE(other.out, played.out);
}

// A person's finger: down and up in turn, lifted between drags for at least a reaction's time, moving
// no faster than a finger does, and steering both ways.
TEST_F(PersonPlayerTest, TheFingerPressesDragsAndLiftsAsAPersonsDoes) {
  const std::string script = (dir_ / "played.json").string();
  const PersonRun played = Play({"--autoplay=person", "--levels", "1", "--seed", "11", "--fps", "60", "--record-input",
                              script});
  ASSERT_EQ(played.code, 0) << played.err;
  const app::ScriptedInput input = app::ScriptedInput::Parse(Read(script), script);
  using T = app::ScriptedInput::Type;
  bool down = false;
  double lastUp = -1.0, lastT = 0.0;
  Vec2 at(0.0f);
  int drags = 0, left = 0, right = 0, quickRegrips = 0;
  float dragStartX = 0.0f;
  for (const auto& a : input.actions()) {
    ASSERT_NE(a.type, T::Key);
    if (a.type == T::Down) {
      ASSERT_FALSE(down) << "a second press at " << a.t;
      if (lastUp >= 0.0 && a.t - lastUp < 0.09) ++quickRegrips;
      down = true;
      dragStartX = a.position.x;
    } else if (a.type == T::Move) {
      ASSERT_TRUE(down) << "a move without a finger at " << a.t;
      // 1,500 pixels a second: 25 a frame at 60 fps.
      EXPECT_LE(std::fabs(a.position.x - at.x), 25.5f) << a.t;
      EXPECT_GT(a.t, lastT);
    } else {
      ASSERT_TRUE(down) << "a lift without a finger at " << a.t;
      down = false;
      lastUp = a.t;
      if (a.position.x != dragStartX) {
        ++drags;
        (a.position.x < dragStartX ? left : right) += 1;
      }
    }
    at = a.position;
    lastT = a.t;
  }
  EXPECT_EQ(quickRegrips, 0);
  EXPECT_GE(drags, 10);
  EXPECT_GE(left, 3);
  EXPECT_GE(right, 3);
}

TEST_F(PersonPlayerTest, CommandLineOptionsOfThePlayersAndTheCadence) {
  struct Case {
    std::vector<std::string> args;
    const char* error;  // nullptr when the line is good
    bool person;
    double fps, jitter;
  } cases[] = {
      {{"--autoplay"}, nullptr, false, 60.0, 0.0},
      {{"--autoplay=autopilot", "--fps", "144"}, nullptr, false, 144.0, 0.0},
      {{"--autoplay=person", "--fps", "30", "--jitter", "0.5"}, nullptr, true, 30.0, 0.5},
      {{"--autoplay=robot"}, "unknown option '--autoplay=robot' (see --help)", false, 0, 0},
      {{"--fps", "0"}, "option --fps needs a frame rate from 1 to 1000, not '0'", false, 0, 0},
      {{"--fps", "fast"}, "option --fps needs a frame rate from 1 to 1000, not 'fast'", false, 0, 0},
      {{"--jitter", "1"}, "option --jitter needs a share from 0 to 0.9, not '1'", false, 0, 0},
      {{"--jitter"}, "option --jitter needs a value", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const app::ParseResult r = app::ParseCommandLine(c.args);
    if (c.error != nullptr) {
      EXPECT_EQ(r.error, c.error);
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.autoplay);
    EXPECT_EQ(r.options.autoplayPerson, c.person);
    EXPECT_DOUBLE_EQ(r.options.fps, c.fps);
    EXPECT_DOUBLE_EQ(r.options.jitter, c.jitter);
  }
}

}  // namespace
}  // namespace ff

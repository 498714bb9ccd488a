// The whole game binary over several launches on one data folder: the settings chosen in one launch
// are there in the next, and the ghost of a best run changes nothing the game does. Runs the built
// featherfall as a child process (FF_FEATHERFALL_BIN) with scripted input or the autopilot.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "game/services/GameSettings.h"
#include "game/services/GhostRecording.h"
#include "ProgramRun.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> Containing(const std::vector<std::string>& lines, const std::string& needle) {
  std::vector<std::string> out;
  for (const std::string& l : lines) {
    if (l.find(needle) != std::string::npos) out.push_back(l);
  }
  return out;
}

using Exit = test::ProgramExit;
using test::Lines;
using test::ReadFile;

class ProgramRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("FF_FEATHERFALL_BIN");
    if (!bin || !*bin) GTEST_SKIP() << "FF_FEATHERFALL_BIN is not set: the game binary is not known to this test";
    bin_ = bin;
    root_ = fs::path(::testing::TempDir()) /
            ("ff_program_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "logs");
    fs::create_directories(Data("a"));
  }
  void TearDown() override {
    std::error_code ec;
    if (!root_.empty()) fs::remove_all(root_, ec);
  }

  fs::path Data(const std::string& name) const { return root_ / name; }

  // featherfall --headless <how> --data-dir <data> --events <a log of its own>.
  Exit Play(const fs::path& data, const std::vector<std::string>& how) {
    const std::string n = std::to_string(runs_++);
    const fs::path outFile = root_ / "logs" / ("stdout" + n), errFile = root_ / "logs" / ("stderr" + n);
    const fs::path events = root_ / "logs" / ("events" + n + ".jsonl");
    std::vector<std::string> args = {bin_, "--headless"};
    args.insert(args.end(), how.begin(), how.end());
    for (const std::string& a : {std::string("--data-dir"), data.string(), std::string("--events"), events.string()}) {
      args.push_back(a);
    }
    return test::RunProgram(args, outFile, errFile, events);
  }

  fs::path Script(const std::string& name, const std::string& json) {
    const fs::path p = root_ / (name + ".json");
    std::ofstream(p) << json;
    return p;
  }

  std::unique_ptr<KeyValueStore> Record(const fs::path& data) {
    std::ostringstream quiet;
    return SqliteStore::Open(data.string(), quiet);
  }

  std::string bin_;
  fs::path root_;
  int runs_ = 0;
};

// Taps in the interface's pixels (the headless run renders 720 x 1280): the menu's settings button
// at the top left, then the panel's sound row, then its close button.
std::string TapSettingsThenSound() {
  const auto tap = [](double t, int x, int y) {
    const std::string at = ",\"x\":" + std::to_string(x) + ",\"y\":" + std::to_string(y) + "}";
    return "{\"t\":" + std::to_string(t) + ",\"type\":\"down\"" + at + ",{\"t\":" + std::to_string(t + 0.05) +
           ",\"type\":\"up\"" + at;
  };
  return "[" + tap(2.0, 107, 1208) + "," + tap(3.0, 360, 773) + "," + tap(4.0, 360, 380) + "]";
}

TEST_F(ProgramRunTest, SettingsChosenInOneLaunchHoldInTheNext) {
  const fs::path script = Script("settings", TapSettingsThenSound());
  const Exit first = Play(Data("a"), {"--seconds", "6", "--input", script.string()});
  ASSERT_EQ(first.code, 0) << first.err;
  const std::vector<std::string> chosen = Containing(first.events, "\"event\":\"settings\"");
  ASSERT_EQ(chosen.size(), 1u) << "the taps reached the sound switch once";
  EXPECT_NE(chosen[0].find("\"sound\":false"), std::string::npos) << chosen[0];
  EXPECT_TRUE(Containing(first.events, "\"event\":\"analytics\"").empty()) << "no tap started the level";
  EXPECT_EQ(Record(Data("a"))->GetInt(GameSettings::SOUND_ON, -1), 0);

  // The second launch starts with sound off: the same taps switch it back on.
  const Exit second = Play(Data("a"), {"--seconds", "6", "--input", script.string()});
  ASSERT_EQ(second.code, 0) << second.err;
  const std::vector<std::string> again = Containing(second.events, "\"event\":\"settings\"");
  ASSERT_EQ(again.size(), 1u);
  EXPECT_NE(again[0].find("\"sound\":true"), std::string::npos) << again[0];
  EXPECT_EQ(Record(Data("a"))->GetInt(GameSettings::SOUND_ON, -1), 1);
  EXPECT_EQ(second.err, "") << "the desktop build says nothing about haptics or settings";
}

// The autopilot wins some levels, which leaves the best runs of their layouts in the record; the
// next launches (the same seed, copies of that record) play those layouts again, once with their
// ghosts and once with the ghost switched off: every event of the game, and every result line, is
// the same in both.
TEST_F(ProgramRunTest, TheGhostChangesNoEventOfARace) {
  const std::vector<std::string> play = {"--autoplay", "--levels", "4", "--seed", "11"};
  const Exit first = Play(Data("a"), play);
  ASSERT_EQ(first.code, 0) << first.err;
  int stored = 0;
  {
    auto record = Record(Data("a"));
    for (int layout = 1; layout <= 4; ++layout) {
      std::string why;
      const std::string text = record->GetString(GhostRecording::Key(layout), "");
      if (text.empty()) continue;
      EXPECT_TRUE(GhostRecording::Decode(text, layout, why)) << layout << ": " << why;
      ++stored;
    }
  }
  // The last session's too: the program ends right after it, and its run is kept all the same.
  ASSERT_EQ(stored, static_cast<int>(Containing(Lines(first.out), "\"result\":\"won\"").size())) << first.out;
  ASSERT_GE(stored, 2) << "the autopilot won at least two layouts:\n" << first.out;

  fs::copy(Data("a"), Data("with"), fs::copy_options::recursive);
  fs::copy(Data("a"), Data("without"), fs::copy_options::recursive);
  Record(Data("without"))->SetInt(GameSettings::GHOST_ON, 0);
  const Exit with = Play(Data("with"), play);
  const Exit without = Play(Data("without"), play);
  ASSERT_EQ(with.code, 0) << with.err;
  ASSERT_EQ(without.code, 0) << without.err;
  ASSERT_GT(with.events.size(), 100u);
  EXPECT_EQ(with.out, without.out);
  ASSERT_EQ(with.events.size(), without.events.size());
  for (std::size_t i = 0; i < with.events.size(); ++i) {
    ASSERT_EQ(with.events[i], without.events[i]) << "event " << i;
  }
  EXPECT_EQ(with.err, "");
}

}  // namespace
}  // namespace ff

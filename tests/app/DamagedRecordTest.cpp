// The whole game binary against a damaged player record: it must start, play with a fresh record,
// keep what it could not read for later rescue, and tell the player once. Runs the built featherfall
// as a child process (FF_FEATHERFALL_BIN), so start-up, the store and the exit code are all real.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ProgramRun.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

constexpr uid_t Nobody = 65534;

using Exit = test::ProgramExit;
using test::Lines;
using test::ReadFile;

std::size_t CountContaining(const std::vector<std::string>& lines, const std::string& needle) {
  std::size_t n = 0;
  for (const std::string& l : lines) n += l.find(needle) != std::string::npos;
  return n;
}

class DamagedRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* bin = std::getenv("FF_FEATHERFALL_BIN");
    if (!bin || !*bin) GTEST_SKIP() << "FF_FEATHERFALL_BIN is not set: the game binary is not known to this test";
    bin_ = bin;
    root_ = fs::path(::testing::TempDir()) /
            ("ff_damaged_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    data_ = root_ / "data";
    logs_ = root_ / "logs";
    fs::create_directories(data_);
    fs::create_directories(logs_);
    // Another user may have to write the events there (the read-only case runs the game as nobody).
    fs::permissions(root_, fs::perms::all);
    fs::permissions(logs_, fs::perms::all);
  }
  void TearDown() override {
    if (root_.empty()) return;
    std::error_code ec;
    fs::permissions(data_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  fs::path Record() const { return data_ / SqliteStore::FileName; }
  fs::path Aside(int n) const { return data_ / (std::string(SqliteStore::FileName) + ".corrupt-" + std::to_string(n)); }

  // A record with progress on it, written the way the game writes it.
  void WriteProgress() {
    std::ostringstream quiet;
    auto store = SqliteStore::Open(data_.string(), quiet);
    store->SetInt("level", 5);
    store->SetInt("coin", 77);
    store->SetInt("launch_count", 3);
  }

  // featherfall --headless --seconds 2 --data-dir <data>, as `uid` when given (root only).
  Exit Play(uid_t uid = 0) { return Play({"--seconds", "2"}, uid); }
  // featherfall --headless <how> --data-dir <data>.
  Exit Play(const std::vector<std::string>& how, uid_t uid = 0) {
    const fs::path errFile = logs_ / ("stderr" + std::to_string(runs_) + ".txt");
    const fs::path events = logs_ / ("events" + std::to_string(runs_) + ".jsonl");
    ++runs_;
    std::vector<std::string> args = {bin_, "--headless"};
    args.insert(args.end(), how.begin(), how.end());
    for (const std::string& a : {std::string("--data-dir"), data_.string(), std::string("--events"), events.string()}) {
      args.push_back(a);
    }
    return test::RunProgram(args, fs::path(), errFile, events, uid);
  }

  std::string bin_;
  fs::path root_, data_, logs_;
  int runs_ = 0;
};

struct Damage {
  const char* name;
  std::function<void(const fs::path& record)> apply;
};

class DamagedRecordCases : public DamagedRecordTest, public ::testing::WithParamInterface<Damage> {};

// A record the store cannot read is moved aside with its bytes intact, a fresh one starts, and the
// warning comes on that launch only: the next launch finds a sound record and says nothing.
TEST_P(DamagedRecordCases, GameStartsFreshKeepsTheDamagedRecordAndWarnsOnce) {
  WriteProgress();
  GetParam().apply(Record());
  const bool wasDirectory = fs::is_directory(Record());
  const std::string damaged = wasDirectory ? std::string() : ReadFile(Record());

  const Exit first = Play();
  ASSERT_EQ(first.code, 0) << first.err;
  const std::vector<std::string> warnings = Lines(first.err);
  ASSERT_EQ(warnings.size(), 1u) << first.err;
  EXPECT_EQ(warnings[0].rfind("featherfall: warning: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find(Record().string()), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find(Aside(1).string()), std::string::npos) << warnings[0];

  ASSERT_TRUE(fs::exists(Aside(1)));
  if (wasDirectory) {
    EXPECT_EQ(ReadFile(Aside(1) / "inner.txt"), "keep me");
  } else {
    EXPECT_EQ(ReadFile(Aside(1)), damaged);
  }
  ASSERT_TRUE(fs::is_regular_file(Record()));
  EXPECT_EQ(CountContaining(first.events, "\"event\":\"level\",\"level\":1,"), 1u) << "the game starts at level 1";

  const Exit second = Play();
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.err, "");
  EXPECT_FALSE(fs::exists(Aside(2)));
  std::ostringstream quiet;
  auto fresh = SqliteStore::Open(data_.string(), quiet);
  EXPECT_EQ(quiet.str(), "");
  EXPECT_EQ(fresh->GetInt("launch_count", 0), 2);  // counted from the fresh record, not the old 3
  EXPECT_EQ(fresh->GetInt("coin", 0), 0);
  EXPECT_EQ(fresh->GetInt("level", 1), 1);
}

void Truncate(const fs::path& record) {
  const std::string bytes = ReadFile(record);
  ASSERT_GT(bytes.size(), 3000u);
  std::ofstream(record, std::ios::binary | std::ios::trunc) << bytes.substr(0, 3000);  // inside the first page
}

void Garbage(const fs::path& record) {
  std::ofstream out(record, std::ios::binary | std::ios::trunc);
  for (int i = 0; i < 400; ++i) out << "not a database " << i << '\n';
}

void DirectoryInPlace(const fs::path& record) {
  fs::remove(record);
  fs::create_directory(record);
  std::ofstream(record / "inner.txt") << "keep me";
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedRecordCases,
                         ::testing::Values(Damage{"Truncated", Truncate}, Damage{"Garbage", Garbage},
                                           Damage{"DirectoryInPlace", DirectoryInPlace}),
                         [](const ::testing::TestParamInfo<Damage>& testCase) { return std::string(testCase.param.name); });

// Nothing is wrong with the record, but this run cannot write beside it: the game still plays, keeps
// progress in memory, says so once, and leaves the file exactly as it was (no move, no rewrite).
TEST_F(DamagedRecordTest, ReadOnlyDirectoryPlaysInMemoryAndLeavesTheRecordAlone) {
  WriteProgress();
  const std::string before = ReadFile(Record());
  fs::permissions(data_, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                             fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
  // Permissions do not stop root: run the game as an ordinary user then.
  const uid_t uid = ::geteuid() == 0 ? Nobody : 0;

  const Exit e = Play(uid);
  if (e.code == 125) GTEST_SKIP() << "cannot switch to an unprivileged user to make the directory read-only";
  // The ordinary user may not reach the binary at all (a clone under a private folder, such as mktemp's).
  if (uid != 0 && e.code == 127) GTEST_SKIP() << "the game binary cannot be run as an unprivileged user from here";
  ASSERT_EQ(e.code, 0) << e.err;
  const std::vector<std::string> lines = Lines(e.err);
  EXPECT_EQ(CountContaining(lines, "the player record cannot be saved in " + data_.string()), 1u) << e.err;
  for (const std::string& l : lines) EXPECT_EQ(l.rfind("featherfall: warning: ", 0), 0u) << l;
  EXPECT_EQ(CountContaining(e.events, "\"event\":\"level\""), 1u) << "the game did not start";
  EXPECT_EQ(ReadFile(Record()), before);
  EXPECT_FALSE(fs::exists(Aside(1)));
}

struct OutOfRange {
  const char* name;
  int level, coin;            // stored before the launch
  bool play;                  // play one level through with the autopilot, so a credit is added
  int levelAfter, coinAfter;  // stored after the launch
  const char* said;           // what the one warning names
};
void PrintTo(const OutOfRange& c, std::ostream* os) { *os << c.name; }

class OutOfRangeRecordCases : public DamagedRecordTest, public ::testing::WithParamInterface<OutOfRange> {};

// A level of 0 or below once made every launch stop with "no file found"; a level or a balance at
// the top of the int range overflowed on the next win or credit. Now the game starts, keeps the
// record's other values, says once what it brought into range, and the next launch is silent.
TEST_P(OutOfRangeRecordCases, GameStartsWithTheValuesInRangeAndWarnsOnce) {
  const OutOfRange& c = GetParam();
  {
    std::ostringstream quiet;
    auto store = SqliteStore::Open(data_.string(), quiet);
    store->SetInt("level", c.level);
    store->SetInt("coin", c.coin);
    store->SetInt("launch_count", 3);
    store->SetString("player_name", "Robin");
  }
  const Exit first = c.play ? Play({"--autoplay", "--levels", "1", "--seed", "1"}) : Play();
  ASSERT_EQ(first.code, 0) << first.err;
  const std::vector<std::string> warnings = Lines(first.err);
  ASSERT_EQ(warnings.size(), 1u) << first.err;
  EXPECT_EQ(warnings[0].rfind("featherfall: warning: ", 0), 0u) << warnings[0];
  EXPECT_NE(warnings[0].find(c.said), std::string::npos) << warnings[0];
  ASSERT_EQ(CountContaining(first.events, "\"event\":\"level\""), 1u) << "the level was not built";
  if (c.play) {
    ASSERT_EQ(CountContaining(first.events, "\"event\":\"coins_credited\""), 1u);
    EXPECT_EQ(CountContaining(first.events, "\"credited\":0,"), 0u) << "this seed must credit some coins";
  }

  const Exit second = Play();
  ASSERT_EQ(second.code, 0) << second.err;
  EXPECT_EQ(second.err, "");
  std::ostringstream quiet;
  auto after = SqliteStore::Open(data_.string(), quiet);
  EXPECT_EQ(after->GetInt("level", 0), c.levelAfter);
  EXPECT_EQ(after->GetInt("coin", -1), c.coinAfter);
  EXPECT_EQ(after->GetInt("launch_count", 0), 5);
  EXPECT_EQ(after->GetString("player_name", ""), "Robin");
  EXPECT_FALSE(fs::exists(Aside(1))) << "a record with values out of range is no damaged file";
}

constexpr int MaxInt = 2147483647;
constexpr int MaxLevel = 2147483645;

INSTANTIATE_TEST_SUITE_P(
    Values, OutOfRangeRecordCases,
    ::testing::Values(OutOfRange{"LevelZero", 0, 77, false, 1, 77, "level 0 -> 1"},
                      OutOfRange{"NegativeLevel", -5, 77, false, 1, 77, "level -5 -> 1"},
                      OutOfRange{"LargestLevelAndBalanceThenAWin", MaxInt, MaxInt, true, MaxLevel, MaxInt,
                                 "level 2147483647 -> 2147483645"}),
    [](const ::testing::TestParamInfo<OutOfRange>& testCase) { return std::string(testCase.param.name); });

}  // namespace
}  // namespace ff

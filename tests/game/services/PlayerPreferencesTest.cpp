// The player record: defaults, launch counting, coins, level, counters, name and skin, that it
// really persists from one launch (engine) to the next, and that a session's result survives a kill
// whole or not at all.
#include "game/services/PlayerPreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/StringSink.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"
#ifndef __EMSCRIPTEN__
#include "platform/store/sqlite/SqliteStore.h"
#endif

namespace ff::test {
namespace {

// One launch of the game over a store that outlives it, as the file does between real launches.
struct Launch {
  explicit Launch(KeyValueStore& store) { engine.SetService<KeyValueStore>(store); }
  Engine engine;
};

TEST(PlayerPreferences, FirstLaunchDefaultsAndEachLaunchCountedOnceOnFirstUse) {
  MemoryStore store;
  {
    Launch launch(store);
    EXPECT_FALSE(store.HasKey(PlayerPreferences::LAUNCH_COUNT)) << "nothing happens before the first use";
    PlayerPreferences& record = PlayerPreferences::Instance();
    EXPECT_EQ(record.GetLevel(), 1);
    EXPECT_EQ(record.coins(), 0);
    EXPECT_EQ(record.GetCoins(), 0);
    EXPECT_EQ(record.GetWinCount(), 0);
    EXPECT_EQ(record.GetLoseCount(), 0);
    EXPECT_EQ(record.launchCount(), 1);
    EXPECT_EQ(store.GetInt("launch_count", 0), 1);
    EXPECT_EQ(&PlayerPreferences::Instance(), &record);
    EXPECT_EQ(store.GetInt("launch_count", 0), 1) << "later reads do not count again";
  }
  {
    Launch launch(store);
    EXPECT_EQ(PlayerPreferences::Instance().launchCount(), 2);
    EXPECT_EQ(store.GetInt("launch_count", 0), 2);
  }
}

TEST(PlayerPreferences, EngineWithoutStoreGetsAFreshRecord) {
  for (int run = 0; run < 2; ++run) {
    Engine engine;
    EXPECT_EQ(PlayerPreferences::Instance().launchCount(), 1);
    PlayerPreferences::Instance().IncreaseLevel();
    EXPECT_EQ(PlayerPreferences::Instance().GetLevel(), 2);
  }
}

TEST(PlayerPreferences, CoinsAreStoredAtOnceAndKeptInMemory) {
  MemoryStore store;
  store.SetInt("coin", 26);
  Launch launch(store);
  PlayerPreferences& record = PlayerPreferences::Instance();
  EXPECT_EQ(record.coins(), 26);

  record.UpdateCoins(record.coins() + 21);
  EXPECT_EQ(store.GetInt("coin", 0), 47);
  EXPECT_EQ(record.coins(), 47);

  record.GainCoins(3);
  EXPECT_EQ(store.GetInt("coin", 0), 50);
  EXPECT_EQ(record.coins(), 50);

  // The balance in memory is the one credited: a stray write to the store does not change it.
  store.SetInt("coin", 1000);
  EXPECT_EQ(record.GetCoins(), 1000);
  record.GainCoins(1);
  EXPECT_EQ(record.coins(), 51);
  EXPECT_EQ(store.GetInt("coin", 0), 51);
}

TEST(PlayerPreferences, LevelAndCountersGrowFromWhatIsStored) {
  MemoryStore store;
  Launch launch(store);
  PlayerPreferences& record = PlayerPreferences::Instance();

  record.IncreaseLevel();  // a won level
  EXPECT_EQ(store.GetInt("level", 0), 2);
  EXPECT_EQ(record.GetLevel(), 2);

  store.SetInt("level", 7);  // the level is never cached
  record.IncreaseLevel();
  EXPECT_EQ(record.GetLevel(), 8);

  record.IncreaseWinCount();
  record.IncreaseWinCount();
  record.IncreaseLoseCount();
  EXPECT_EQ(store.GetInt("win_count", 0), 2);
  EXPECT_EQ(store.GetInt("lose_count", 0), 1);
  EXPECT_EQ(record.GetWinCount(), 2);
  EXPECT_EQ(record.GetLoseCount(), 1);
  EXPECT_EQ(record.GetLevel(), 8) << "a lost level leaves the level alone";
}

TEST(PlayerPreferences, NameReadsAsPlayerWhenAbsentOrEmpty) {
  struct Case {
    const char* stored;  // nullptr: never written
    const char* expected;
  };
  const Case cases[] = {
      {nullptr, "Player"},
      {"", "Player"},
      {"Robin", "Robin"},
      {" ", " "},
      {"'); DROP TABLE settings; --", "'); DROP TABLE settings; --"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored ? c.stored : "(absent)");
    MemoryStore store;
    Launch launch(store);
    if (c.stored) PlayerPreferences::Instance().UpdatePlayerName(c.stored);
    EXPECT_EQ(PlayerPreferences::Instance().GetPlayerName(), c.expected);
    if (c.stored) {
      EXPECT_EQ(store.GetString("player_name", "<absent>"), c.stored);
    }
  }
}

TEST(PlayerPreferences, SkinIsStoredButEachRunStartsWithSkinZero) {
  MemoryStore store;
  {
    Launch launch(store);
    PlayerPreferences::Instance().UpdateActiveSkin(3);
    EXPECT_EQ(PlayerPreferences::Instance().selectedSkinIndex(), 3);
    EXPECT_EQ(store.GetInt("active_skin", 0), 3);
  }
  Launch launch(store);
  EXPECT_EQ(PlayerPreferences::Instance().selectedSkinIndex(), 0);
  EXPECT_EQ(store.GetInt("active_skin", 0), 3);
}

// Values out of range in the store (a level of 0 has no layout; sums at the top of the int range
// wrapped round to negative balances) are read back in range, stored that way, and reported in one
// line; whatever was in range is kept, and a sound record launches silently.
TEST(PlayerPreferences, StoredValuesOutOfRangeAreBroughtIntoRangeWithOneWarning) {
  constexpr int Max = 2147483647;
  struct Case {
    const char* name;
    int level, coin, wins;          // stored before the launch
    int levelRead, coinRead;        // read back at once
    int levelAfterWin, coinAfter;   // after one won level that credits 21
    std::vector<std::string> said;  // what the warning names; empty: no warning
  };
  const Case cases[] = {
      {"sound", 4, 26, 3, 4, 26, 5, 47, {}},
      {"level 0", 0, 26, 3, 1, 26, 2, 47, {"level 0 -> 1"}},
      {"negative level", -7, 26, 3, 1, 26, 2, 47, {"level -7 -> 1"}},
      {"lowest int level", -Max - 1, 26, 3, 1, 26, 2, 47, {"level -2147483648 -> 1"}},
      {"largest int level", Max, 26, 3, PlayerPreferences::MaxLevel, 26, PlayerPreferences::MaxLevel, 47,
       {"level 2147483647 -> 2147483645"}},
      {"highest level", PlayerPreferences::MaxLevel, 26, 3, PlayerPreferences::MaxLevel, 26,
       PlayerPreferences::MaxLevel, 47, {}},
      {"largest balance", 4, Max, 3, 4, Max, 5, Max, {}},
      {"balance near the top", 4, Max - 5, 3, 4, Max - 5, 5, Max, {}},
      {"negative balance and wins", 4, -2147483636, -1, 4, 0, 5, 21, {"coin -2147483636 -> 0", "win_count -1 -> 0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MemoryStore store;
    store.SetInt("level", c.level);
    store.SetInt("coin", c.coin);
    store.SetInt("win_count", c.wins);
    store.SetInt("launch_count", Max);  // the launch count saturates too
    store.SetString("player_name", "Robin");
    StringSink warnings;
    Engine engine;
    engine.SetService<KeyValueStore>(store);
    PlayerPreferences& record = engine.AddService<PlayerPreferences>(engine, warnings);

    EXPECT_EQ(record.GetLevel(), c.levelRead);
    EXPECT_EQ(record.coins(), c.coinRead);
    EXPECT_EQ(store.GetInt("level", 0), c.levelRead) << "stored in range, so the next launch is silent";
    EXPECT_EQ(store.GetInt("coin", -1), c.coinRead);
    EXPECT_EQ(record.launchCount(), Max);
    EXPECT_EQ(record.GetPlayerName(), "Robin") << "nothing else is touched";
    const std::string said = warnings.str();
    if (c.said.empty()) {
      EXPECT_EQ(said, "");
    } else {
      EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
      EXPECT_EQ(said.rfind("featherfall: warning: ", 0), 0u) << said;
      for (const std::string& part : c.said) EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
    }

    record.BeginSessionResult();
    record.GainCoins(21);
    record.IncreaseLevel();
    record.IncreaseWinCount();
    EXPECT_EQ(record.GetLevel(), c.levelAfterWin);
    EXPECT_EQ(record.coins(), c.coinAfter);
    EXPECT_EQ(store.GetInt("coin", -1), c.coinAfter);
    EXPECT_EQ(record.GetWinCount(), std::max(0, c.wins) + 1);
  }
}

TEST(PlayerPreferences, CountersSaturateAndWritesBelowZeroStoreZero) {
  constexpr int Max = 2147483647;
  MemoryStore store;
  store.SetInt("win_count", Max);
  store.SetInt("lose_count", Max);
  Launch launch(store);
  PlayerPreferences& record = PlayerPreferences::Instance();
  record.IncreaseWinCount();
  record.IncreaseLoseCount();
  EXPECT_EQ(store.GetInt("win_count", 0), Max);
  EXPECT_EQ(store.GetInt("lose_count", 0), Max);
  record.UpdateCoins(-3);
  EXPECT_EQ(record.coins(), 0);
  EXPECT_EQ(store.GetInt("coin", -1), 0);
  record.UpdateCoins(Max);
  record.GainCoins(Max);
  EXPECT_EQ(record.coins(), Max);
  record.GainCoins(-5);  // a debit, should one ever come, counts down from the true balance
  EXPECT_EQ(record.coins(), Max - 5);
  store.SetInt("level", 0);  // a stray write during the run reads back in range as well
  EXPECT_EQ(record.GetLevel(), 1);
}

// The SQLite file is the desktop's record; the web keeps it in localStorage.
#ifndef __EMSCRIPTEN__
TEST(PlayerPreferences, RecordSurvivesRelaunchOnTheSqliteFile) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ff-prefs-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  std::ostringstream warnings;
  for (int launch = 1; launch <= 2; ++launch) {
    Engine engine;
    StoreFactory::Install(engine, SqliteStore::Open(dir.string(), warnings));
    PlayerPreferences& record = PlayerPreferences::Instance();
    EXPECT_EQ(record.launchCount(), launch);
    EXPECT_EQ(record.GetLevel(), launch);
    EXPECT_EQ(record.coins(), (launch - 1) * 35);
    record.IncreaseLevel();
    record.GainCoins(35);
  }
  EXPECT_EQ(warnings.str(), "");
  std::filesystem::remove_all(dir);
}

// A session's result on the file, when the process dies at some point of writing it: either all of
// it is there on the next launch or none of it is, never the coins without the level-up.
TEST(PlayerPreferences, SessionResultOnTheSqliteFileSurvivesWholeOrNotAtAll) {
  struct Case {
    const char* name;
    bool killed;  // SIGKILL at `at`; otherwise the engine shuts down normally there
    int at;       // writes of the result done before that: 0 to 3 (coins, level, win count)
    bool kept;
  };
  const Case cases[] = {
      {"killed after the coins", true, 1, false},
      {"killed after the level-up", true, 2, false},
      {"killed after the win count", true, 3, true},
      {"engine shut down with the result open", false, 1, true},
  };
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("ff-prefs-result-" + std::to_string(getpid()));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir);
    std::ostringstream warnings;
    const auto launch = [&](bool inChild) {
      Engine engine;
      StoreFactory::Install(engine, SqliteStore::Open(dir.string(), warnings));
      PlayerPreferences& record = PlayerPreferences::Instance();
      if (!inChild) return;
      record.BeginSessionResult();
      const std::function<void()> writes[] = {[&] { record.GainCoins(35); }, [&] { record.IncreaseLevel(); },
                                              [&] { record.IncreaseWinCount(); }};
      for (int i = 0; i < c.at; ++i) writes[i]();
      if (c.killed) kill(getpid(), SIGKILL);
    };
    launch(false);  // the record exists, with launch 1
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      launch(true);
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_EQ(WIFSIGNALED(status), c.killed) << "status " << status;

    std::unique_ptr<KeyValueStore> store = SqliteStore::Open(dir.string(), warnings);
    EXPECT_EQ(store->GetInt(PlayerPreferences::LAUNCH_COUNT, 0), 2) << "the launch itself is no part of it";
    EXPECT_EQ(store->GetInt(PlayerPreferences::COIN, 0), c.kept ? 35 : 0);
    EXPECT_EQ(store->GetInt(PlayerPreferences::LEVEL, 1), c.kept && c.at >= 2 ? 2 : 1);
    EXPECT_EQ(store->GetInt(PlayerPreferences::WIN_COUNT, 0), c.kept && c.at >= 3 ? 1 : 0);
    EXPECT_EQ(warnings.str(), "");
  }
  std::filesystem::remove_all(dir);
}
#endif  // __EMSCRIPTEN__

}  // namespace
}  // namespace ff::test

// The player record: defaults, launch counting, coins, level, counters, name and skin, that it
// really persists from one launch (engine) to the next, and that a session's result survives a kill
// whole or not at all.
#include "game/services/PlayerPreferences.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "platform/core/Engine.h"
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

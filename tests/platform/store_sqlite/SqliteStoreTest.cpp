// The SQLite player record: the shared store semantics, persistence, batches that land whole or not
// at all (also under a killed process), and recovery from a damaged or unwritable record.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>

#include "platform/store/MemoryStore.h"
#include "platform/store/StoreContract.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace ff::test {
namespace {

namespace fs = std::filesystem;

int Lines(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

class SqliteStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    root_ = fs::temp_directory_path() /
            ("ff-store-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
    fs::remove_all(root_);
    dir_ = root_ / "data" / "featherfall";
  }
  void TearDown() override {
    // Permission tests leave unreadable entries behind; give them back before removing.
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(root_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ec);
    }
    fs::permissions(root_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(root_, ec);
  }

  std::unique_ptr<KeyValueStore> Open() { return SqliteStore::Open(dir_.string(), warnings_); }
  fs::path File() const { return dir_ / SqliteStore::FileName; }
  std::string TakeWarnings() {
    std::string text = warnings_.str();
    warnings_.str("");
    return text;
  }

  fs::path root_;
  fs::path dir_;
  std::ostringstream warnings_;
};

TEST_F(SqliteStoreTest, KeepsIntsAndTextsApartAndDeletes) {
  auto store = Open();
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  CheckStoreSemantics(*store);
  EXPECT_EQ(TakeWarnings(), "");
}

TEST_F(SqliteStoreTest, EverythingWrittenIsThereAfterReopen) {
  {
    auto store = Open();
    store->SetInt("coin", 47);
    store->SetInt("level", 3);
    store->SetString("player_name", "Robin");
    store->SetString("gone", "soon");
    store->DeleteKey("gone");
    WriteTrickyTexts(*store);
  }
  EXPECT_TRUE(fs::is_regular_file(File())) << "the directories were created on the way";
  auto store = Open();
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_EQ(store->GetInt("coin", 0), 47);
  EXPECT_EQ(store->GetInt("level", 1), 3);
  EXPECT_EQ(store->GetString("player_name", ""), "Robin");
  EXPECT_FALSE(store->HasKey("gone"));
  CheckTrickyTexts(*store);
  EXPECT_EQ(TakeWarnings(), "") << "a healthy record opens silently";
  // At rest the record is the one file: no journal left behind to move or lose.
  EXPECT_FALSE(fs::exists(File().string() + "-journal"));
  EXPECT_FALSE(fs::exists(File().string() + "-wal"));
}

// How a child process writes before it is killed.
struct KilledWrites {
  const char* name;
  std::function<void(KeyValueStore&)> write;
  bool kept;  // whether the writes are there after the kill
};

TEST_F(SqliteStoreTest, KillKeepsEveryFinishedWriteAndNoneOfAnOpenBatch) {
  const KilledWrites cases[] = {
      {"single writes, killed right after them",
       [](KeyValueStore& s) {
         s.SetInt("coin", 26);
         s.SetString("player_name", "kept");
       },
       true},
      {"a nested batch, killed before the outer one closes",
       [](KeyValueStore& s) {
         KeyValueStore::Batch outer(s);
         s.SetInt("coin", 26);
         {
           KeyValueStore::Batch inner(s);
           s.SetString("player_name", "kept");
         }
         kill(getpid(), SIGKILL);
       },
       false},
      {"a batch, killed right after it closed",
       [](KeyValueStore& s) {
         KeyValueStore::Batch batch(s);
         s.SetInt("coin", 26);
         s.SetString("player_name", "kept");
       },
       true},
  };
  for (const KilledWrites& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    Open()->SetInt("coin", 1);  // the record exists before the child touches it
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      auto store = Open();
      c.write(*store);
      kill(getpid(), SIGKILL);  // no destructor, no close, no exit handlers
      _exit(3);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto store = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
    EXPECT_EQ(store->GetInt("coin", 0), c.kept ? 26 : 1);
    EXPECT_EQ(store->GetString("player_name", "<absent>"), c.kept ? "kept" : "<absent>");
    EXPECT_EQ(TakeWarnings(), "") << "a kill is no damage";
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt-1"));
    EXPECT_FALSE(fs::exists(File().string() + "-journal")) << "the next open clears what the kill left";
  }
}

TEST_F(SqliteStoreTest, BatchIsOneCommitThatOthersSeeOnlyWhenItCloses) {
  auto store = Open();
  CheckBatchSemantics(*store);
  EXPECT_FALSE(store->HasKey("win_count")) << "the batch that an exception left was rolled back";

  // Another reader of the file, such as the crash test, sees the old record until the outer batch
  // closes, and then all of it at once.
  auto other = Open();
  {
    KeyValueStore::Batch outer(*store);
    store->SetInt("coin", 100);
    {
      KeyValueStore::Batch inner(*store);
      store->SetInt("level", 9);
    }
    EXPECT_EQ(other->GetInt("level", 0), 3) << "an inner batch commits nothing";
    EXPECT_EQ(other->GetInt("coin", 0), 47);
  }
  EXPECT_EQ(other->GetInt("level", 0), 9);
  EXPECT_EQ(other->GetInt("coin", 0), 100);
  EXPECT_EQ(TakeWarnings(), "");
}

// The file as another program, or another copy of the game, has it open.
class RawConnection {
 public:
  explicit RawConnection(const fs::path& file) {
    EXPECT_EQ(sqlite3_open_v2(file.string().c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
  }
  ~RawConnection() { sqlite3_close(db_); }
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;
  void Exec(const char* sql) {
    EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sql << ": " << sqlite3_errmsg(db_);
  }

 private:
  sqlite3* db_ = nullptr;
};

TEST_F(SqliteStoreTest, FailedBatchStoresNoneOfItsWrites) {
  struct Case {
    const char* name;
    // A trigger that refuses to store the key "poison", or nothing.
    const char* trigger;
    std::function<void(KeyValueStore&)> fail;
    // Another connection keeps reading the record while the batch closes, so the commit cannot lock it.
    bool readerAtCommit;
    int warningLines;
  };
  const auto writePoison = [](KeyValueStore& s) { s.SetInt("poison", 1); };
  const Case cases[] = {
      {"a write is refused", "SELECT RAISE(ABORT, 'refused')", writePoison, false, 1},
      // SQLite ends the whole transaction by itself here: the writes after it must not commit alone.
      {"a write is refused and ends the transaction", "SELECT RAISE(ROLLBACK, 'refused')", writePoison, false, 1},
      {"the commit cannot lock the file", nullptr, [](KeyValueStore&) {}, true, 1},
      {"an exception leaves the batch", nullptr, [](KeyValueStore&) { throw std::runtime_error("half-way"); },
       false, 0},
      {"an exception leaves an inner batch", nullptr,
       [](KeyValueStore& s) {
         try {
           KeyValueStore::Batch inner(s);
           s.SetInt("level", 5);
           throw std::runtime_error("half-way");
         } catch (const std::runtime_error&) {
         }
       },
       false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    Open()->SetInt("coin", 1);
    if (c.trigger) {
      RawConnection(File()).Exec((std::string("CREATE TRIGGER refuse BEFORE INSERT ON settings WHEN NEW.key = "
                                              "'poison' BEGIN ") +
                                  c.trigger + "; END")
                                     .c_str());
    }
    auto store = Open();
    RawConnection reader(File());
    TakeWarnings();
    try {
      KeyValueStore::Batch batch(*store);
      store->SetInt("coin", 26);
      c.fail(*store);
      store->SetInt("level", 2);
      store->SetInt("win_count", 1);
      if (c.readerAtCommit) reader.Exec("BEGIN; SELECT count(*) FROM settings;");
    } catch (const std::runtime_error&) {
    }
    if (c.readerAtCommit) reader.Exec("COMMIT");

    const std::string warnings = TakeWarnings();
    EXPECT_EQ(Lines(warnings), c.warningLines) << warnings;
    const auto fromFile = Open();
    for (KeyValueStore* s : {store.get(), fromFile.get()}) {
      EXPECT_EQ(s->GetInt("coin", 0), 1);
      EXPECT_FALSE(s->HasKey("level"));
      EXPECT_FALSE(s->HasKey("win_count"));
      EXPECT_FALSE(s->HasKey("poison"));
    }
    // The store carries on: the next batch is saved whole.
    {
      KeyValueStore::Batch batch(*store);
      store->SetInt("coin", 5);
      store->SetInt("level", 2);
    }
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("coin", 0), 5);
    EXPECT_EQ(reopened->GetInt("level", 0), 2);
  }
}

// A record with enough data to span many pages, so cutting it short loses real content.
void WriteLargeRecord(KeyValueStore& store) {
  for (int i = 0; i < 40; ++i) store.SetString("filler-" + std::to_string(i), std::string(3000, 'a' + i % 26));
}

TEST_F(SqliteStoreTest, DamagedRecordIsMovedAsideAndTheGameStartsFresh) {
  struct Case {
    const char* name;
    bool needsNonRoot;
    std::function<void(const fs::path&)> damage;
  };
  const Case cases[] = {
      {"garbage", false,
       [](const fs::path& file) {
         std::ofstream out(file, std::ios::binary | std::ios::trunc);
         for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) % 251));
       }},
      {"truncated", false,
       [](const fs::path& file) {
         const auto size = fs::file_size(file);
         fs::resize_file(file, size / 3);
       }},
      {"truncated inside the header", false, [](const fs::path& file) { fs::resize_file(file, 40); }},
      {"directory in its place", false,
       [](const fs::path& file) {
         fs::remove(file);
         fs::create_directories(file / "inner");
       }},
      {"unreadable", true, [](const fs::path& file) { fs::permissions(file, fs::perms::none); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.needsNonRoot && geteuid() == 0) {
      std::cout << "[  SKIPPED ] damaged record '" << c.name << "': running as root, which reads any file\n";
      continue;
    }
    TearDown();
    {
      auto store = Open();
      store->SetInt("coin", 99);
      WriteLargeRecord(*store);
    }
    // An earlier casualty must survive the next one.
    const fs::path first = File().string() + ".corrupt-1";
    { std::ofstream(first) << "older"; }
    c.damage(File());
    TakeWarnings();

    auto store = Open();
    ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr) << "a fresh file record, not memory";
    EXPECT_FALSE(store->HasKey("coin")) << "defaults";
    EXPECT_EQ(store->GetInt("coin", 0), 0);
    const std::string warnings = TakeWarnings();
    EXPECT_EQ(Lines(warnings), 1) << warnings;
    EXPECT_NE(warnings.find("player.db.corrupt-2"), std::string::npos) << warnings;

    const fs::path second = File().string() + ".corrupt-2";
    EXPECT_TRUE(fs::exists(fs::symlink_status(second)));
    std::ifstream older(first);
    std::string olderText;
    older >> olderText;
    EXPECT_EQ(olderText, "older");

    // The fresh record is a working file again.
    store->SetInt("coin", 5);
    store.reset();
    auto reopened = Open();
    EXPECT_EQ(reopened->GetInt("coin", 0), 5);
    EXPECT_EQ(TakeWarnings(), "");
  }
}

TEST_F(SqliteStoreTest, LeftoverJournalOfADamagedRecordGoesAsideWithIt) {
  // SQLite itself discards a stale journal beside a file it can read; one beside a record it
  // cannot even open would be left next to the fresh record.
  fs::create_directories(File());
  { std::ofstream(File().string() + "-journal") << "stale journal"; }

  auto store = Open();
  ASSERT_NE(dynamic_cast<SqliteStore*>(store.get()), nullptr);
  EXPECT_TRUE(fs::exists(File().string() + ".corrupt-1-journal"));
  EXPECT_FALSE(fs::exists(File().string() + "-journal"));
  EXPECT_EQ(Lines(TakeWarnings()), 1);
}

TEST_F(SqliteStoreTest, NothingCreatableFallsBackToMemoryWithOneWarning) {
  // A regular file where a parent directory should be stops even root from creating anything.
  fs::create_directories(root_);
  { std::ofstream(root_ / "data") << "a file, not a folder"; }

  auto store = Open();
  ASSERT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
  store->SetInt("coin", 3);
  EXPECT_EQ(store->GetInt("coin", 0), 3) << "the game still runs";
  const std::string warnings = TakeWarnings();
  EXPECT_EQ(Lines(warnings), 1) << warnings;
  EXPECT_NE(warnings.find("memory"), std::string::npos) << warnings;
}

TEST_F(SqliteStoreTest, ReadOnlyDirectoryFallsBackToMemoryAndLeavesTheRecordAlone) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root, which can write into a read-only directory";
  struct Case {
    const char* name;
    bool withRecord;
  };
  for (const Case c : {Case{"empty directory", false}, Case{"existing record", true}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    fs::create_directories(dir_);
    if (c.withRecord) Open()->SetInt("coin", 8);
    TakeWarnings();
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);

    auto store = Open();
    EXPECT_NE(dynamic_cast<MemoryStore*>(store.get()), nullptr);
    EXPECT_EQ(Lines(TakeWarnings()), 1);
    EXPECT_FALSE(fs::exists(File().string() + ".corrupt-1")) << "an intact record is never moved";
    fs::permissions(dir_, fs::perms::owner_all);
  }
}

}  // namespace
}  // namespace ff::test

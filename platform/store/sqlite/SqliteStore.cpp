// Opening, repairing and using the player's SQLite record. The only file that includes sqlite3.h.
#include "platform/store/sqlite/SqliteStore.h"

#include <sqlite3.h>

#include <filesystem>
#include <iostream>
#include <limits>
#include <system_error>
#include <utility>

#include "platform/core/Expect.h"
#include "platform/store/MemoryStore.h"

namespace ff {

namespace fs = std::filesystem;

namespace {

// Version of the table layout, kept in the file's user_version so a later format can migrate.
constexpr int SchemaVersion = 1;

enum class Outcome {
  Ok,
  Broken,      // the file is there but is no readable database: move it aside
  Unwritable,  // nothing wrong with the file, but this run cannot write there: keep it in memory
};

struct Attempt {
  Outcome outcome = Outcome::Ok;
  sqlite3* db = nullptr;
  std::string reason;
};

bool Exists(const fs::path& p) {
  std::error_code ec;
  return fs::exists(fs::symlink_status(p, ec));
}

std::string Reason(sqlite3* db, int rc) {
  return db ? std::string(sqlite3_errmsg(db)) : std::string(sqlite3_errstr(rc));
}

// An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
int BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  Expect(text.size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()),
         "SqliteStore: text too long to store");
  return sqlite3_bind_text(statement, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                           SQLITE_TRANSIENT);
}

// A lock held by another running copy of the game is no sign of damage: never move the file for it.
bool IsContention(int rc) {
  const int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

Attempt TryOpen(const fs::path& file) {
  Attempt a;
  const bool existed = Exists(file);
  auto fail = [&](int rc) {
    a.reason = Reason(a.db, rc);
    sqlite3_close(a.db);
    a.db = nullptr;
    a.outcome = (existed && !IsContention(rc)) ? Outcome::Broken : Outcome::Unwritable;
    return a;
  };

  int rc = sqlite3_open_v2(file.string().c_str(), &a.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  sqlite3_extended_result_codes(a.db, 1);
  sqlite3_busy_timeout(a.db, 2000);

  // SQLite reads the file lazily: an integrity check right away is what finds garbage or a
  // truncated file now, instead of on some later read in the middle of a level.
  sqlite3_stmt* check = nullptr;
  rc = sqlite3_prepare_v2(a.db, "PRAGMA quick_check", -1, &check, nullptr);
  if (rc != SQLITE_OK) return fail(rc);
  rc = sqlite3_step(check);
  std::string verdict;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(check, 0);
    verdict = text ? reinterpret_cast<const char*>(text) : "";
  }
  sqlite3_finalize(check);
  if (rc != SQLITE_ROW) return fail(rc);
  if (verdict != "ok") {
    sqlite3_close(a.db);
    a.db = nullptr;
    a.reason = "integrity check: " + verdict;
    a.outcome = existed ? Outcome::Broken : Outcome::Unwritable;
    return a;
  }

  rc = sqlite3_exec(a.db,
                    "PRAGMA journal_mode=DELETE;"
                    "PRAGMA synchronous=FULL;"
                    "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;",
                    nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return fail(rc);

  // Writing the schema version proves now that this run can write: a read-only directory or file
  // shows up here, not as lost progress at the end of the first level.
  const std::string version = "PRAGMA user_version=" + std::to_string(SchemaVersion);
  rc = sqlite3_exec(a.db, version.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    a.reason = Reason(a.db, rc);
    sqlite3_close(a.db);
    a.db = nullptr;
    a.outcome = Outcome::Unwritable;
    return a;
  }
  return a;
}

// player.db.corrupt-1, -2, ...: the first name not taken, so earlier casualties are kept.
bool MoveAside(const fs::path& file, fs::path& aside, std::string& reason) {
  for (int n = 1;; ++n) {
    fs::path candidate = file;
    candidate += ".corrupt-" + std::to_string(n);
    if (!Exists(candidate)) {
      aside = candidate;
      break;
    }
  }
  std::error_code ec;
  fs::rename(file, aside, ec);
  if (ec) {
    reason = ec.message();
    return false;
  }
  // A leftover journal belongs to the damaged file; left in place, SQLite would roll it back into
  // the fresh record.
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    fs::path side = file;
    side += suffix;
    if (!Exists(side)) continue;
    fs::path sideAside = aside;
    sideAside += suffix;
    fs::rename(side, sideAside, ec);
    if (ec) fs::remove(side, ec);
  }
  return true;
}

void Warn(std::ostream& warnings, const std::string& message) {
  warnings << "featherfall: warning: " << message << '\n';
  warnings.flush();
}

std::unique_ptr<KeyValueStore> InMemory(std::ostream& warnings, const std::string& where, const std::string& why) {
  Warn(warnings, "the player record cannot be saved in " + where + " (" + why +
                     "); progress is kept in memory for this run only");
  return std::make_unique<MemoryStore>();
}

}  // namespace

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& directory) { return Open(directory, std::cerr); }

std::unique_ptr<KeyValueStore> SqliteStore::Open(const std::string& directory, std::ostream& warnings) {
  const fs::path dir(directory);
  std::error_code ec;
  fs::create_directories(dir, ec);
  if (ec) return InMemory(warnings, directory, ec.message());
  const fs::path file = dir / FileName;

  Attempt a = TryOpen(file);
  if (a.outcome == Outcome::Unwritable) return InMemory(warnings, directory, a.reason);
  if (a.outcome == Outcome::Broken) {
    fs::path aside;
    std::string moveReason;
    if (!MoveAside(file, aside, moveReason)) {
      return InMemory(warnings, directory, a.reason + "; moving it aside failed: " + moveReason);
    }
    Attempt fresh = TryOpen(file);
    if (fresh.outcome != Outcome::Ok) {
      return InMemory(warnings, directory, a.reason + "; a fresh record failed too: " + fresh.reason);
    }
    Warn(warnings, "the player record " + file.string() + " could not be read (" + a.reason + "); it was moved to " +
                       aside.string() + " and the game starts with a fresh record");
    a = fresh;
  }
  return std::unique_ptr<KeyValueStore>(new SqliteStore(a.db, file.string(), warnings));
}

SqliteStore::SqliteStore(sqlite3* db, std::string path, std::ostream& warnings)
    : db_(db), path_(std::move(path)), warnings_(&warnings) {
  const auto prepare = [&](const char* sql, sqlite3_stmt** statement) {
    const int rc = sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, statement, nullptr);
    Expect(rc == SQLITE_OK, "SqliteStore: a statement on the settings table failed to prepare");
  };
  prepare("SELECT value FROM settings WHERE key = ?1", &select_);
  prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?1, ?2)", &upsert_);
  prepare("DELETE FROM settings WHERE key = ?1", &delete_);
}

SqliteStore::~SqliteStore() {
  sqlite3_finalize(select_);
  sqlite3_finalize(upsert_);
  sqlite3_finalize(delete_);
  sqlite3_close(db_);
}

void SqliteStore::WarnOnce(const std::string& what) const {
  if (warned_) return;
  warned_ = true;
  Warn(*warnings_, what + " in " + path_ + ": " + sqlite3_errmsg(db_) + " (further errors are not reported)");
}

namespace {

// Resets the statement however the read ends, so no read lock outlives the call.
struct Reset {
  sqlite3_stmt* statement;
  ~Reset() {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
  }
};

}  // namespace

int SqliteStore::GetInt(std::string_view key, int defaultValue) const {
  Reset reset{select_};
  BindText(select_, 1, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return defaultValue;
  if (rc != SQLITE_ROW) {
    WarnOnce("reading \"" + std::string(key) + "\" failed");
    return defaultValue;
  }
  if (sqlite3_column_type(select_, 0) != SQLITE_INTEGER) return defaultValue;
  const sqlite3_int64 value = sqlite3_column_int64(select_, 0);
  if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) return defaultValue;
  return static_cast<int>(value);
}

std::string SqliteStore::GetString(std::string_view key, std::string_view defaultValue) const {
  Reset reset{select_};
  BindText(select_, 1, key);
  const int rc = sqlite3_step(select_);
  if (rc == SQLITE_DONE) return std::string(defaultValue);
  if (rc != SQLITE_ROW) {
    WarnOnce("reading \"" + std::string(key) + "\" failed");
    return std::string(defaultValue);
  }
  if (sqlite3_column_type(select_, 0) != SQLITE_TEXT) return std::string(defaultValue);
  const auto* text = static_cast<const char*>(sqlite3_column_blob(select_, 0));
  const int bytes = sqlite3_column_bytes(select_, 0);
  return text ? std::string(text, static_cast<std::size_t>(bytes)) : std::string();
}

bool SqliteStore::HasKey(std::string_view key) const {
  Reset reset{select_};
  BindText(select_, 1, key);
  const int rc = sqlite3_step(select_);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) WarnOnce("reading \"" + std::string(key) + "\" failed");
  return rc == SQLITE_ROW;
}

void SqliteStore::RunWrite(sqlite3_stmt* statement, std::string_view key) {
  Reset reset{statement};
  // Some errors end the transaction by themselves; a later write of the batch would then commit on
  // its own and store part of the group.
  if (InBatch() && batchFailed_) return;
  if (sqlite3_step(statement) == SQLITE_DONE) return;
  if (InBatch()) {
    batchFailed_ = true;
    WarnOnce("saving \"" + std::string(key) + "\" failed, and with it every write of its batch");
  } else {
    WarnOnce("saving \"" + std::string(key) + "\" failed");
  }
}

void SqliteStore::BeginBatch() {
  batchFailed_ = false;
  if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    batchFailed_ = true;
    WarnOnce("starting a batch of writes failed, so none of them is saved");
  }
}

void SqliteStore::EndBatch(bool commit) {
  if (commit && !batchFailed_) {
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK) return;
    WarnOnce("saving a batch of writes failed, so none of them is saved");
  }
  RollBack();
  batchFailed_ = false;
}

void SqliteStore::RollBack() {
  if (sqlite3_get_autocommit(db_)) return;  // nothing open: SQLite already rolled it back
  if (sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr) != SQLITE_OK) {
    WarnOnce("rolling back a batch of writes failed");
  }
}

void SqliteStore::SetInt(std::string_view key, int value) {
  BindText(upsert_, 1, key);
  sqlite3_bind_int64(upsert_, 2, value);
  RunWrite(upsert_, key);
}

void SqliteStore::SetString(std::string_view key, std::string_view value) {
  BindText(upsert_, 1, key);
  BindText(upsert_, 2, value);
  RunWrite(upsert_, key);
}

void SqliteStore::DeleteKey(std::string_view key) {
  BindText(delete_, 1, key);
  RunWrite(delete_, key);
}

}  // namespace ff

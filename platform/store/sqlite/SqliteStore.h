// The player record on desktop: one SQLite file, player.db, in the player's data directory.
//
// Every write is its own autocommit transaction with a rollback journal (journal_mode=DELETE) and
// synchronous=FULL: the call returns only after SQLite has synced the journal and the database, so
// neither a killed process nor a power cut loses a value that was written, and between writes the
// record is a single file with no sidecars. Writes happen a few times per level, so the syncs cost
// nothing that matters.
//
// A batch is one transaction (BEGIN IMMEDIATE ... COMMIT), synced once when it closes. A kill before
// the commit leaves the record as it was before the batch (the next open rolls back whatever journal
// the kill left), so none of the batch's writes survive it.
// When any part of a batch fails (it cannot start, a write in it fails, or the commit does), the
// whole batch is rolled back and the store warns once, as it does for a single failed write.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace ff {

class SqliteStore final : public KeyValueStore {
 public:
  static constexpr const char* FileName = "player.db";

  // The record in `directory`/player.db; the directory is created when missing. A file that cannot
  // be read as a database (garbage, truncated, a directory, no permission) is moved aside to
  // player.db.corrupt-N (N counts up, earlier ones are kept) and a fresh record starts. When nothing
  // can be written there, the record lives in memory for this run. Either way exactly one warning
  // goes to `warnings` and the game starts with defaults; it never fails to start.
  static std::unique_ptr<KeyValueStore> Open(const std::string& directory, std::ostream& warnings);
  static std::unique_ptr<KeyValueStore> Open(const std::string& directory);

  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;

  const std::string& path() const { return path_; }

 protected:
  void BeginBatch() override;
  void EndBatch(bool commit) override;

 private:
  SqliteStore(sqlite3* db, std::string path, std::ostream& warnings);
  // Runs a prepared write; a failure is reported once per store rather than on every write.
  void RunWrite(sqlite3_stmt* statement, std::string_view key);
  void WarnOnce(const std::string& what) const;
  void RollBack();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
  std::string path_;
  std::ostream* warnings_ = nullptr;
  mutable bool warned_ = false;
  // Set once a batch cannot be saved whole: its remaining writes are skipped and it is rolled back.
  bool batchFailed_ = false;
};

}  // namespace ff

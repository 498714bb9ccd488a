// The player's persistent settings as the game sees them: integers and texts by key. Every write is
// committed before the call returns, so a crash right after a write loses nothing that was written.
// The one exception is a batch: writes that belong together (a session's coins and its level-up)
// are made inside a KeyValueStore::Batch and land together, or not at all, when it closes.
#pragma once

#include <string>
#include <string_view>

namespace ff {

class KeyValueStore {
 public:
  // Groups the writes made while it is open into one commit when it closes. Reads inside the batch
  // see its writes. A batch opened while another is open joins it: only the outermost one commits.
  // A batch left by an exception abandons the whole group, so an error half-way through never
  // stores half a result. A store with nothing to group (memory, localStorage) applies each write
  // at once and has nothing to undo; only a store that overrides the hooks below makes the group
  // atomic. A batch must close before its store is destroyed.
  class Batch {
   public:
    explicit Batch(KeyValueStore& store);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore& store_;
    // Exceptions in flight when the batch opened: more of them at close means it is being unwound.
    int uncaughtAtOpen_;
  };

  virtual ~KeyValueStore() = default;

  // A key that is absent, or that holds a value of the other kind, reads as the default.
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  // A write replaces whatever the key held before, of either kind.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;

  bool InBatch() const { return batchDepth_ > 0; }

 protected:
  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = default;
  KeyValueStore& operator=(const KeyValueStore&) = default;

  // Called when the outermost batch opens, and when it closes: `commit` is false when some batch
  // of the group was left by an exception, and the group's writes are to be dropped. The defaults
  // do nothing, which is right for a store whose every write is final the moment it is made.
  virtual void BeginBatch() {}
  virtual void EndBatch(bool commit) { (void)commit; }

 private:
  int batchDepth_ = 0;
  bool batchAbandoned_ = false;
};

}  // namespace ff

// The player's persistent settings as the game sees them: integers and texts by key. Every write is
// committed before the call returns, so a crash right after a write loses nothing that was written.
#pragma once

#include <string>
#include <string_view>

namespace ff {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;

  // A key that is absent, or that holds a value of the other kind, reads as the default.
  virtual int GetInt(std::string_view key, int defaultValue) const = 0;
  virtual std::string GetString(std::string_view key, std::string_view defaultValue) const = 0;
  // A write replaces whatever the key held before, of either kind.
  virtual void SetInt(std::string_view key, int value) = 0;
  virtual void SetString(std::string_view key, std::string_view value) = 0;
  virtual bool HasKey(std::string_view key) const = 0;
  virtual void DeleteKey(std::string_view key) = 0;

 protected:
  KeyValueStore() = default;
  KeyValueStore(const KeyValueStore&) = default;
  KeyValueStore& operator=(const KeyValueStore&) = default;
};

}  // namespace ff

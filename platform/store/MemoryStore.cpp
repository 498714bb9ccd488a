// The in-memory store: a sorted map whose values remember whether they were written as int or text.
#include "platform/store/MemoryStore.h"

namespace ff {

// Keeps ints and strings in one sorted map of variants, where a getter first finds the key and
// then checks which kind it holds, falling back to the default if either step fails.
int MemoryStore::GetInt(std::string_view key, int defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const int* value = std::get_if<int>(&it->second);
  return value ? *value : defaultValue;
}

std::string MemoryStore::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const std::string* value = std::get_if<std::string>(&it->second);
  return value ? *value : std::string(defaultValue);
}

void MemoryStore::SetInt(std::string_view key, int value) {
  // Assigning replaces the whole variant, so a key that held text becomes an int.
  values_.insert_or_assign(std::string(key), value);
}

void MemoryStore::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), std::string(value));
}

bool MemoryStore::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void MemoryStore::DeleteKey(std::string_view key) {
  // Finding by view builds no temporary string, and an absent key is simply ignored.
  const auto it = values_.find(key);
  if (it != values_.end()) values_.erase(it);
}

}  // namespace ff

// A store that lives only as long as the run: tests, and the fallback when nothing can be saved.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <variant>

#include "platform/store/KeyValueStore.h"

namespace ff {

class MemoryStore final : public KeyValueStore {
 public:
  int GetInt(std::string_view key, int defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;

 private:
  std::map<std::string, std::variant<int, std::string>, std::less<>> values_;
};

}  // namespace ff

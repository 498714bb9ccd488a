// The player record on the web: the browser's localStorage, every key under "featherfall.", every
// value tagged with its kind ("i:42", "s:text") so an int and a text under one key stay apart.
//
// The record is read once when the store opens and served from memory; every write goes to the
// browser before the call returns. Where the browser keeps no site data (private windows, a full
// quota, storage switched off) the record carries on in memory for the rest of the run: the game
// never fails for want of storage, and it says so once in the warnings.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "platform/core/TextSink.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/web/WebStorage.h"

namespace ff {

class LocalStorageStore final : public KeyValueStore {
 public:
  static constexpr std::string_view KeyPrefix = "featherfall.";

  // The record kept in `storage`; `warnings` must outlive the store.
  LocalStorageStore(std::unique_ptr<WebStorage> storage, TextSink& warnings);
  // The record in the page's own localStorage.
  static std::unique_ptr<LocalStorageStore> OpenBrowser(TextSink& warnings);

  // False once the record lives only in memory.
  bool persistent() const { return storage_ != nullptr; }

  int GetInt(std::string_view key, int defaultValue) const override;
  std::string GetString(std::string_view key, std::string_view defaultValue) const override;
  void SetInt(std::string_view key, int value) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) const override;
  void DeleteKey(std::string_view key) override;

 private:
  void Write(std::string_view key, const std::string& encoded);
  void FallBack(std::string_view what);

  std::unique_ptr<WebStorage> storage_;  // null once the browser has refused
  TextSink& warnings_;
  MemoryStore values_;
};

}  // namespace ff

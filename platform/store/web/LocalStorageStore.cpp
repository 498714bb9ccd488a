// Loading, tagging and the fall-back to memory of the web player record.
#include "platform/store/web/LocalStorageStore.h"

#include <charconv>
#include <utility>

#include "platform/store/web/BrowserStorage.h"

namespace ff {

namespace {

// Keeps the working copy of the record in values_ and mirrors each change to storage_. The
// constructor strips the prefix and decodes the tags once; the getters then consult values_ alone.
// Setters change values_ first and send the tagged text out through Write, so FallBack can drop
// storage_ at any moment without copying anything. A null storage_ turns the outward half of later
// changes into a no-op.
constexpr std::string_view IntTag = "i:";
constexpr std::string_view TextTag = "s:";

std::string StorageKey(std::string_view key) { return std::string(LocalStorageStore::KeyPrefix).append(key); }

// substr clamps the length, so a string shorter than the prefix compares unequal instead of
// throwing.
bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

}  // namespace

LocalStorageStore::LocalStorageStore(std::unique_ptr<WebStorage> storage, TextSink& warnings)
    : storage_(std::move(storage)), warnings_(warnings) {
  // A null storage is handled like an unreadable one: the store starts empty and warns.
  std::optional<WebStorage::Entries> entries = storage_ ? storage_->Read(KeyPrefix) : std::nullopt;
  if (!entries) {
    FallBack("cannot be read");
    return;
  }
  for (const auto& [storedKey, stored] : *entries) {
    if (!StartsWith(storedKey, KeyPrefix)) continue;
    const std::string key = storedKey.substr(KeyPrefix.size());
    // A value with neither tag is skipped and so reads as absent; "s:" alone is an empty text.
    if (StartsWith(stored, TextTag)) {
      values_.SetString(key, std::string_view(stored).substr(TextTag.size()));
    } else if (StartsWith(stored, IntTag)) {
      const std::string_view body = std::string_view(stored).substr(IntTag.size());
      int value = 0;
      // from_chars stops at the first character that does not fit, so "i:42x" yields 42 with end
      // short of the body's end, and the entry is dropped.
      const auto [end, error] = std::from_chars(body.data(), body.data() + body.size(), value);
      // A damaged or out-of-range number reads as absent, as it would had it never been written.
      if (error == std::errc() && end == body.data() + body.size() && !body.empty()) values_.SetInt(key, value);
    }
  }
}

std::unique_ptr<LocalStorageStore> LocalStorageStore::OpenBrowser(TextSink& warnings) {
  return std::make_unique<LocalStorageStore>(std::make_unique<BrowserStorage>(), warnings);
}

int LocalStorageStore::GetInt(std::string_view key, int defaultValue) const { return values_.GetInt(key, defaultValue); }

std::string LocalStorageStore::GetString(std::string_view key, std::string_view defaultValue) const {
  return values_.GetString(key, defaultValue);
}

bool LocalStorageStore::HasKey(std::string_view key) const { return values_.HasKey(key); }

void LocalStorageStore::SetInt(std::string_view key, int value) {
  values_.SetInt(key, value);
  Write(key, std::string(IntTag) + std::to_string(value));
}

void LocalStorageStore::SetString(std::string_view key, std::string_view value) {
  values_.SetString(key, value);
  Write(key, std::string(TextTag).append(value));
}

void LocalStorageStore::DeleteKey(std::string_view key) {
  values_.DeleteKey(key);
  if (storage_ && !storage_->Remove(StorageKey(key))) FallBack("refused a change");
}

void LocalStorageStore::Write(std::string_view key, const std::string& encoded) {
  // Testing storage_ first keeps a later write from reaching FallBack again and repeating the
  // warning.
  if (storage_ && !storage_->Write(StorageKey(key), encoded)) FallBack("refused a write");
}

void LocalStorageStore::FallBack(std::string_view what) {
  // Memory already holds everything, the refused write included, so nothing is lost for this run.
  storage_.reset();
  warnings_ << "featherfall: the browser's storage " << what
            << " (private window, full or switched off); progress is kept only until the page closes\n";
}

}  // namespace ff

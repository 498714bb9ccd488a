// Calls into LocalStorage.js. Byte strings cross as pointer and length, never as C strings, so a
// text with a NUL inside survives; the entries come back as one malloc'd buffer of
// length-prefixed keys and values that this side parses and frees.
#include "platform/store/web/BrowserStorage.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
extern "C" {
// 1 when the browser took the write / removal, 0 when it threw.
int ff_local_storage_write(const char* key, int keyLength, const char* value, int valueLength);
int ff_local_storage_remove(const char* key, int keyLength);
// A malloc'd buffer of (u32 key length, key, u32 value length, value)*, little-endian, its size in
// *size; null when storage cannot be read (then *size is 0).
char* ff_local_storage_read(const char* prefix, int prefixLength, int* size);
}
#endif

namespace ff {

#ifdef __EMSCRIPTEN__

namespace {

int Length(std::string_view s) { return static_cast<int>(s.size()); }

// A damaged buffer ends the parse: what came before it is kept.
bool TakeBytes(const char*& at, const char* end, std::string& out) {
  if (end - at < 4) return false;
  std::uint32_t n = 0;
  for (int i = 3; i >= 0; --i) n = (n << 8) | static_cast<unsigned char>(at[i]);
  at += 4;
  if (static_cast<std::uint64_t>(end - at) < n) return false;
  out.assign(at, n);
  at += n;
  return true;
}

}  // namespace

std::optional<WebStorage::Entries> BrowserStorage::Read(std::string_view prefix) {
  int size = 0;
  char* buffer = ff_local_storage_read(prefix.data(), Length(prefix), &size);
  if (buffer == nullptr) return std::nullopt;
  Entries entries;
  const char* at = buffer;
  const char* end = buffer + size;
  std::string key, value;
  while (at < end && TakeBytes(at, end, key) && TakeBytes(at, end, value)) entries.emplace_back(key, value);
  std::free(buffer);
  return entries;
}

bool BrowserStorage::Write(std::string_view key, std::string_view value) {
  return ff_local_storage_write(key.data(), Length(key), value.data(), Length(value)) == 1;
}

bool BrowserStorage::Remove(std::string_view key) { return ff_local_storage_remove(key.data(), Length(key)) == 1; }

#else

std::optional<WebStorage::Entries> BrowserStorage::Read(std::string_view) { return std::nullopt; }
bool BrowserStorage::Write(std::string_view, std::string_view) { return false; }
bool BrowserStorage::Remove(std::string_view) { return false; }

#endif

}  // namespace ff

// The browser's key-value storage as the web store needs it: every call reports whether the browser
// let it through, because storage throws in private windows, when the quota is full or when the
// user has switched site data off. Keys and values are byte strings and come back byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ff {

class WebStorage {
 public:
  using Entries = std::vector<std::pair<std::string, std::string>>;

  virtual ~WebStorage() = default;

  // Every stored key that begins with `prefix`, with its value; none when storage cannot be read.
  virtual std::optional<Entries> Read(std::string_view prefix) = 0;
  // False when the browser refused the write (quota, private mode, storage disabled).
  virtual bool Write(std::string_view key, std::string_view value) = 0;
  virtual bool Remove(std::string_view key) = 0;

 protected:
  WebStorage() = default;
  WebStorage(const WebStorage&) = default;
  WebStorage& operator=(const WebStorage&) = default;
};

}  // namespace ff

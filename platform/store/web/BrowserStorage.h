// The page's window.localStorage, reached through the small JS library LocalStorage.js that the web
// build links. Outside a browser (native builds, or node, which has no localStorage) every call
// fails, so the store falls back to memory there as it would in a locked-down browser.
#pragma once

#include "platform/store/web/WebStorage.h"

namespace ff {

class BrowserStorage final : public WebStorage {
 public:
  std::optional<Entries> Read(std::string_view prefix) override;
  bool Write(std::string_view key, std::string_view value) override;
  bool Remove(std::string_view key) override;
};

}  // namespace ff

// Data directory lookup and store installation.
#include "platform/store/StoreFactory.h"

#include <cstdlib>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Expect.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/web/LocalStorageStore.h"

namespace ff {

namespace {

// The engine serves services by their exact type; this holder owns the store while the engine
// serves it under the interface type.
struct OwnedStore {
  explicit OwnedStore(std::unique_ptr<KeyValueStore> s) : store(std::move(s)) {}
  std::unique_ptr<KeyValueStore> store;
};

std::string FromEnv(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

}  // namespace

std::string StoreFactory::DataDirectory(const std::string& option) {
  if (!option.empty()) return option;
  // The XDG rules ignore a relative XDG_DATA_HOME, so do we.
  const std::string xdg = FromEnv("XDG_DATA_HOME");
  if (!xdg.empty() && xdg.front() == '/') return xdg + "/featherfall";
  const std::string home = FromEnv("HOME");
  if (!home.empty()) return home + "/.local/share/featherfall";
  return "featherfall";
}

KeyValueStore& StoreFactory::Install(Engine& engine, std::unique_ptr<KeyValueStore> store) {
  Expect(store != nullptr, "StoreFactory::Install: no store given");
  OwnedStore& owned = engine.AddService<OwnedStore>(std::move(store));
  engine.SetService<KeyValueStore>(*owned.store);
  return *owned.store;
}

LocalStorageStore& StoreFactory::InstallBrowserRecord(Engine& engine, TextSink& warnings) {
  std::unique_ptr<LocalStorageStore> store = LocalStorageStore::OpenBrowser(warnings);
  LocalStorageStore& record = *store;
  Install(engine, std::move(store));
  return record;
}

KeyValueStore& StoreFactory::Of(Engine& engine) {
  if (KeyValueStore* store = engine.FindService<KeyValueStore>()) return *store;
  return Install(engine, std::make_unique<MemoryStore>());
}

}  // namespace ff

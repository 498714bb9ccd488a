// How the app finds the player's data directory and hands the engine its store. The backends
// (SQLite on desktop, localStorage on the web) live in their own modules; the app opens one and
// installs it here, and whoever reads settings asks Of(engine).
#pragma once

#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

namespace ff {

class Engine;
class LocalStorageStore;
class TextSink;

class StoreFactory {
 public:
  // `option` (the --data-dir value) when not empty; else $XDG_DATA_HOME/featherfall; else
  // $HOME/.local/share/featherfall; else ./featherfall. The directory is not created here.
  static std::string DataDirectory(const std::string& option);
  // The engine owns `store` from now on and serves it as its KeyValueStore.
  static KeyValueStore& Install(Engine& engine, std::unique_ptr<KeyValueStore> store);
  // The web build's player record: the page's localStorage, or memory for this run where the browser
  // keeps no site data (said once on `warnings`, which must outlive the engine).
  static LocalStorageStore& InstallBrowserRecord(Engine& engine, TextSink& warnings);
  // The engine's store; a fresh MemoryStore is installed when none was, so tests and tools run as is.
  static KeyValueStore& Of(Engine& engine);
};

}  // namespace ff

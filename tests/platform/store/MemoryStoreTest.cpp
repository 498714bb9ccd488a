// The memory store's semantics and how the engine gets its store.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "StoreContract.h"
#include "platform/core/Engine.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"

namespace ff::test {
namespace {

TEST(MemoryStore, KeepsIntsAndTextsApartAndDeletes) {
  MemoryStore store;
  CheckStoreSemantics(store);
}

TEST(MemoryStore, BatchesNestAndEveryWriteIsFinalAtOnce) {
  MemoryStore store;
  // Needs an untouched store: the contract reads exact values back, and ends with "win_count"
  // written by the batch that threw.
  CheckBatchSemantics(store);
  // Nothing to group in memory: a batch abandoned by an exception keeps what it wrote.
  EXPECT_EQ(store.GetInt("win_count", 0), 1);
}

TEST(MemoryStore, TrickyTextsAreData) {
  MemoryStore store;
  WriteTrickyTexts(store);
  CheckTrickyTexts(store);
}

TEST(StoreFactory, EngineWithoutStoreGetsAFreshMemoryStoreEachTime) {
  {
    Engine engine;
    KeyValueStore& store = StoreFactory::Of(engine);
    store.SetInt("coin", 5);
    // The first call supplies a store and the engine keeps it, so a second call must return the
    // same address.
    EXPECT_EQ(&StoreFactory::Of(engine), &store) << "one store per engine";
  }
  Engine engine;
  EXPECT_FALSE(StoreFactory::Of(engine).HasKey("coin")) << "a new engine starts fresh";
}

TEST(StoreFactory, InstalledStoreIsTheOneServed) {
  Engine engine;
  auto owned = std::make_unique<MemoryStore>();
  // Taken before the move, which leaves the unique_ptr null; ownership then passes on and this
  // pointer serves only for comparison.
  MemoryStore* raw = owned.get();
  KeyValueStore& installed = StoreFactory::Install(engine, std::move(owned));
  EXPECT_EQ(&installed, raw);
  EXPECT_EQ(&StoreFactory::Of(engine), raw);
  // The service is registered under the interface type, so that is the type to look it up by.
  EXPECT_EQ(engine.FindService<KeyValueStore>(), raw);
}

// Sets or clears one environment variable for the scope and puts the old value back.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // Copied into a string at once, because the pointer from getenv may stop being valid when the
    // environment changes.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Only the pointer is kept, so the name must outlive this object, as a string literal does.
  const char* name_;
  // Empty means the variable was unset, which differs from set to an empty text; the destructor
  // restores either state.
  std::optional<std::string> old_;
};

TEST(StoreFactory, DataDirectoryFollowsOptionThenXdgThenHome) {
  struct Case {
    const char* option;
    const char* xdg;
    const char* home;
    const char* expected;
  };
  // An option is used as given, with no folder added. An empty or relative XDG path is passed over
  // for HOME, and with neither the result is a relative path.
  const Case cases[] = {
      {"/tmp/mine", "/xdg", "/home/p", "/tmp/mine"},
      {"", "/xdg", "/home/p", "/xdg/featherfall"},
      {"", nullptr, "/home/p", "/home/p/.local/share/featherfall"},
      {"", "", "/home/p", "/home/p/.local/share/featherfall"},
      {"", "relative/xdg", "/home/p", "/home/p/.local/share/featherfall"},
      {"", nullptr, nullptr, "featherfall"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("option='") + c.option + "' xdg=" + (c.xdg ? c.xdg : "(unset)"));
    // Both variables are restored at the end of each round, so no case inherits the environment of
    // the one before.
    ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
    ScopedEnv home("HOME", c.home);
    EXPECT_EQ(StoreFactory::DataDirectory(c.option), c.expected);
  }
}

}  // namespace
}  // namespace ff::test

// The web player record: what it writes into the browser's storage, what it makes of what it finds
// there, and how it carries on in memory when the browser refuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <map>
#include <memory>
#include <string>

#include "StoreContract.h"
#include "platform/core/Engine.h"
#include "platform/core/StringSink.h"
#include "platform/store/StoreFactory.h"
#include "platform/store/web/LocalStorageStore.h"

#ifdef __EMSCRIPTEN__
// Emscripten's own runtime call, declared here so the test needs none of its headers.
extern "C" void emscripten_run_script(const char* script);
#endif

namespace ff::test {
namespace {

// The browser's storage as a map that outlives each store opened on it (one map = one origin), and
// that can be told to start refusing.
struct Origin {
  // Full keys, prefix included, mapped to the tagged text, so tests can plant or inspect entries
  // exactly as the browser would hold them.
  std::map<std::string, std::string> items;
  // Each kind of call can be refused on its own. The flags are looked at on every call, so a test
  // can flip one under a store that is already open.
  bool refuseRead = false, refuseWrite = false, refuseRemove = false;
  // Counts refused calls too, since each method increments it before checking its flag.
  int calls = 0;
};

// Holds only a shared pointer to the origin, so destroying a store, and this object with it,
// leaves the entries for the next store to find.
class FakeStorage final : public WebStorage {
 public:
  explicit FakeStorage(std::shared_ptr<Origin> origin) : origin_(std::move(origin)) {}
  // No value means the storage refused; an empty list means it answered and nothing matched. Keys
  // are returned with their prefix still on.
  std::optional<Entries> Read(std::string_view prefix) override {
    ++origin_->calls;
    if (origin_->refuseRead) return std::nullopt;
    Entries out;
    for (const auto& [k, v] : origin_->items) {
      // A key shorter than the prefix is compared as a whole and simply does not match, so "coin"
      // is passed over without a range error.
      if (k.compare(0, prefix.size(), prefix) == 0) out.emplace_back(k, v);
    }
    return out;
  }
  bool Write(std::string_view key, std::string_view value) override {
    ++origin_->calls;
    if (origin_->refuseWrite) return false;
    origin_->items[std::string(key)] = std::string(value);
    return true;
  }
  // Removing a key that is not there counts as success; only the refusal flag makes this return
  // false.
  bool Remove(std::string_view key) override {
    ++origin_->calls;
    if (origin_->refuseRemove) return false;
    origin_->items.erase(std::string(key));
    return true;
  }

 private:
  std::shared_ptr<Origin> origin_;
};

class LocalStorageStoreTest : public ::testing::Test {
 protected:
  // Replacing this pointer gives later stores an empty storage, while a store opened earlier keeps
  // the old one alive.
  std::shared_ptr<Origin> origin = std::make_shared<Origin>();
  StringSink warnings;

  // Each call builds a new store over the current origin, which is how the tests imitate a page
  // reload.
  std::unique_ptr<LocalStorageStore> Open() {
    return std::make_unique<LocalStorageStore>(std::make_unique<FakeStorage>(origin), warnings);
  }
  // Counts line ends, so a warning is counted only if it finishes with a newline.
  int WarningLines() const {
    const std::string w = warnings.str();
    return static_cast<int>(std::count(w.begin(), w.end(), '\n'));
  }
};

TEST_F(LocalStorageStoreTest, KeepsTheStoreContractAndEverythingComesBackAfterReload) {
  {
    auto store = Open();
    // Must run on the empty origin, because the contract first checks that "coin" is absent. It
    // leaves "coin" at INT_MIN, "player_name" empty and "level" deleted.
    CheckStoreSemantics(*store);
  }
  {
    auto store = Open();
    WriteTrickyTexts(*store);
    // Replaces the INT_MIN left by the first store, so the reload check below also shows that the
    // latest write wins.
    store->SetInt("coin", -47);
  }
  auto reloaded = Open();
  CheckTrickyTexts(*reloaded);
  EXPECT_EQ(reloaded->GetInt("coin", 0), -47);
  EXPECT_EQ(reloaded->GetString("player_name", "x"), "") << "the empty name written by the contract";
  EXPECT_FALSE(reloaded->HasKey("level")) << "a deleted key stays deleted after a reload";
  EXPECT_TRUE(reloaded->persistent());
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(LocalStorageStoreTest, WritesPrefixedTaggedKeysAndLeavesOtherPagesKeysAlone) {
  // Correctly tagged but without the prefix: a store that ignored prefixes would report "coin" as
  // present with 999.
  origin->items["coin"] = "i:999";             // another app on the same origin
  origin->items["other.level"] = "i:9";
  auto store = Open();
  EXPECT_FALSE(store->HasKey("coin"));
  store->SetInt("coin", 12);
  store->SetString("player_name", "Ada");
  EXPECT_EQ(origin->items.at("featherfall.coin"), "i:12");
  EXPECT_EQ(origin->items.at("featherfall.player_name"), "s:Ada");
  store->DeleteKey("coin");
  EXPECT_EQ(origin->items.count("featherfall.coin"), 0u);
  // The foreign "coin" has to survive both the write and the delete of the store's own key of the
  // same name.
  EXPECT_EQ(origin->items.at("coin"), "i:999");
  EXPECT_EQ(origin->items.at("other.level"), "i:9");
}

TEST_F(LocalStorageStoreTest, DamagedValuesReadAsNeverWritten) {
  struct Case {
    const char* stored;
    bool present;
  };
  // The integer cases sit on the limits: 99999999999 is far above INT_MAX, -2147483649 is one
  // below INT_MIN and damaged, while -2147483648 is INT_MIN itself and valid. After "s:" anything
  // is text, including nothing at all.
  const Case cases[] = {
      {"i:", false}, {"i:12x", false}, {"i: 12", false}, {"i:99999999999", false}, {"i:-2147483649", false},
      {"x:5", false}, {"", false},      {"5", false},     {"s", false},             {"i:-2147483648", true},
      {"s:", true},   {"s:i:5", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("stored \"") + c.stored + "\"");
    origin->items["featherfall.level"] = c.stored;
    // A new store per case, opened after the entry is planted, so nothing from the previous case
    // can answer for it.
    auto store = Open();
    EXPECT_EQ(store->HasKey("level"), c.present);
    if (!c.present) {
      // Defaults differ from anything stored, and both getters are asked, so a damaged value must
      // not leak out as either kind.
      EXPECT_EQ(store->GetInt("level", 1), 1);
      EXPECT_EQ(store->GetString("level", "none"), "none");
    }
  }
  origin->items["featherfall.level"] = "i:-2147483648";
  EXPECT_EQ(Open()->GetInt("level", 1), INT_MIN);
  origin->items["featherfall.level"] = "s:i:5";
  // Only the first tag is taken off: "s:i:5" is the text "i:5", not the integer 5.
  EXPECT_EQ(Open()->GetString("level", ""), "i:5");
}

// Wherever the browser first refuses, nothing of this run is lost, the page hears of it once, and
// the browser is not asked again.
TEST_F(LocalStorageStoreTest, ARefusingBrowserLeavesTheRecordInMemoryWithOneWarning) {
  enum class Refuse { Read, Write, Remove };
  for (Refuse refuse : {Refuse::Read, Refuse::Write, Refuse::Remove}) {
    SCOPED_TRACE(static_cast<int>(refuse));
    origin = std::make_shared<Origin>();
    origin->items["featherfall.coin"] = "i:30";
    // The sink is shared by all three rounds; without clearing it, the second round would count
    // two warnings.
    warnings.clear();
    // Set before opening, unlike the other two flags, so this round meets its refusal while
    // loading the record.
    origin->refuseRead = refuse == Refuse::Read;
    auto store = Open();
    // In the write and remove rounds this still reaches the browser, so the later delete concerns
    // a key that is really stored there.
    store->SetInt("level", 2);
    origin->refuseWrite = refuse == Refuse::Write;
    origin->refuseRemove = refuse == Refuse::Remove;
    // The write round falls back here. In the remove round this write succeeds and the delete on
    // the next line is the first refusal.
    store->SetInt("launch_count", 1);
    store->DeleteKey("level");
    // By now every round has met its refusal, so the count must stay at this value through the two
    // writes that follow.
    const int callsAtFallBack = origin->calls;
    store->SetString("player_name", "Ada");
    store->SetInt("coin", 35);

    EXPECT_FALSE(store->persistent());
    EXPECT_EQ(store->GetInt("launch_count", 0), 1) << "the refused write is kept for this run";
    EXPECT_FALSE(store->HasKey("level"));
    EXPECT_EQ(store->GetString("player_name", ""), "Ada");
    EXPECT_EQ(store->GetInt("coin", 0), 35);
    EXPECT_EQ(origin->calls, callsAtFallBack) << "no more calls into a storage that refused";
    EXPECT_EQ(WarningLines(), 1) << warnings.str();
    EXPECT_NE(warnings.str().find("progress is kept only until the page closes"), std::string::npos);
    if (refuse != Refuse::Read) {
      EXPECT_EQ(store->GetInt("coin", 0), 35);
      // The 35 written after the fallback exists only in memory, so the browser still holds the 30
      // from before.
      EXPECT_EQ(origin->items.at("featherfall.coin"), "i:30") << "what was stored before stays";
    }
  }
}

// Where there is no browser storage at all (the native build, node), the engine's record is the
// in-memory one from the start, and the game still plays with it.
TEST(BrowserRecord, WithoutBrowserStorageTheEngineRecordLivesInMemory) {
  // Takes whatever the trial opening reports, keeping it out of the count of warnings from the
  // installation below.
  StringSink probe;
  if (LocalStorageStore::OpenBrowser(probe)->persistent()) GTEST_SKIP() << "this runtime has a localStorage";
  StringSink warnings;
  Engine engine;
  LocalStorageStore& record = StoreFactory::InstallBrowserRecord(engine, warnings);
  // The returned reference and the engine's own lookup must be the same object, or the write
  // through one would not show through the other.
  EXPECT_EQ(&StoreFactory::Of(engine), &record);
  EXPECT_FALSE(record.persistent());
  record.SetInt("coin", 4);
  EXPECT_EQ(StoreFactory::Of(engine).GetInt("coin", 0), 4);
  const std::string said = warnings.str();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
}

#ifdef __EMSCRIPTEN__
// The real JS side (LocalStorage.js) against a stand-in for the browser's localStorage: node has
// none. The stand-in keeps strings as a browser does and can throw as a locked-down browser does.
class BrowserStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A getter rather than a plain value, so the throw happens on touching localStorage itself,
    // before any method is called. It is configurable because TearDown deletes it, and the next
    // SetUp defines it again.
    emscripten_run_script(R"(
      globalThis.ffShim = { items: new Map(), throwOnSet: false, throwOnAccess: false };
      Object.defineProperty(globalThis, 'localStorage', { configurable: true, get: function() {
        var shim = globalThis.ffShim;
        if (shim.throwOnAccess) throw new Error('SecurityError');
        return {
          get length() { return shim.items.size; },
          key: function(i) { return i < shim.items.size ? Array.from(shim.items.keys())[i] : null; },
          getItem: function(k) { return shim.items.has(k) ? shim.items.get(k) : null; },
          setItem: function(k, v) { if (shim.throwOnSet) throw new Error('QuotaExceededError'); shim.items.set(k, String(v)); },
          removeItem: function(k) { shim.items.delete(k); },
        };
      }});
      globalThis.ffShim.items.set('unrelated', 'left alone');
    )");
  }
  void TearDown() override { emscripten_run_script("delete globalThis.localStorage; delete globalThis.ffShim;"); }
  StringSink warnings;
};

TEST_F(BrowserStorageTest, TextsCrossIntoTheBrowserAndBackByteForByte) {
  {
    auto store = LocalStorageStore::OpenBrowser(warnings);
    ASSERT_TRUE(store->persistent());
    WriteTrickyTexts(*store);
    // INT_MAX has to survive the trip through text, as the browser keeps strings only.
    store->SetInt("coin", 2147483647);
    store->SetInt("gone", 1);
    store->DeleteKey("gone");
  }
  auto reloaded = LocalStorageStore::OpenBrowser(warnings);
  CheckTrickyTexts(*reloaded);
  EXPECT_EQ(reloaded->GetInt("coin", 0), 2147483647);
  EXPECT_FALSE(reloaded->HasKey("gone"));
  EXPECT_FALSE(reloaded->HasKey("unrelated"));
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(BrowserStorageTest, AFullQuotaOrBlockedStorageFallsBackToMemory) {
  auto store = LocalStorageStore::OpenBrowser(warnings);
  store->SetInt("coin", 5);
  emscripten_run_script("globalThis.ffShim.throwOnSet = true;");
  store->SetInt("coin", 6);
  EXPECT_FALSE(store->persistent());
  EXPECT_EQ(store->GetInt("coin", 0), 6);
  EXPECT_NE(warnings.str().find("progress is kept only"), std::string::npos);

  // Now even reaching localStorage throws, so a store opened from here on fails at its first read.
  emscripten_run_script("globalThis.ffShim.throwOnAccess = true;");
  // A separate sink, so the warning already given by the first store cannot satisfy the check
  // below.
  StringSink blocked;
  auto locked = LocalStorageStore::OpenBrowser(blocked);
  EXPECT_FALSE(locked->persistent());
  EXPECT_NE(blocked.str().find("cannot be read"), std::string::npos);
}
#endif

}  // namespace
}  // namespace ff::test

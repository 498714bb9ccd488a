// What every KeyValueStore must do, written once and run against each backend's tests.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/store/KeyValueStore.h"

namespace ff::test {

// Texts that break a store which pastes them into SQL, trims them, or treats them as C strings.
inline const std::vector<std::string>& TrickyTexts() {
  static const std::vector<std::string> texts = {
      "",
      "it's",
      "\"double\" and 'single'",
      "a;b;c;",
      "'); DROP TABLE settings; --",
      "x' OR '1'='1",
      "Ünïcødé — 名前 🐦",
      "line\nbreak\ttab\r",
      "back\\slash %s %d ?1 :name",
      std::string("nul\0inside", 10),
      std::string(5000, 'w'),
  };
  return texts;
}

// Semantics of one store that starts empty.
inline void CheckStoreSemantics(KeyValueStore& store) {
  EXPECT_FALSE(store.HasKey("coin"));
  EXPECT_EQ(store.GetInt("coin", 7), 7);
  EXPECT_EQ(store.GetString("player_name", "fallback"), "fallback");

  for (int value : {0, 1, -1, 47, INT_MAX, INT_MIN}) {
    store.SetInt("coin", value);
    EXPECT_EQ(store.GetInt("coin", 7), value);
  }
  EXPECT_TRUE(store.HasKey("coin"));
  EXPECT_FALSE(store.HasKey("Coin")) << "keys are case-sensitive";

  // A value of the other kind reads as the default, and a write of either kind replaces it.
  store.SetString("level", "12");
  EXPECT_EQ(store.GetInt("level", 1), 1);
  EXPECT_EQ(store.GetString("level", ""), "12");
  store.SetInt("level", 3);
  EXPECT_EQ(store.GetInt("level", 1), 3);
  EXPECT_EQ(store.GetString("level", "none"), "none");

  store.DeleteKey("level");
  EXPECT_FALSE(store.HasKey("level"));
  EXPECT_EQ(store.GetInt("level", 1), 1);
  store.DeleteKey("never-written");
  EXPECT_EQ(store.GetInt("coin", 7), INT_MIN) << "deleting one key leaves the others";

  // An empty text is a value, not an absence.
  store.SetString("player_name", "");
  EXPECT_TRUE(store.HasKey("player_name"));
  EXPECT_EQ(store.GetString("player_name", "fallback"), "");
}

// Batches on a store that starts empty: their writes are readable inside them and stay after them,
// a nested batch joins the outer one, and a batch left by an exception leaves the store usable.
// Whether the writes are atomic is up to the backend; its own tests check that.
inline void CheckBatchSemantics(KeyValueStore& store) {
  EXPECT_FALSE(store.InBatch());
  {
    KeyValueStore::Batch outer(store);
    EXPECT_TRUE(store.InBatch());
    store.SetInt("coin", 26);
    EXPECT_EQ(store.GetInt("coin", 0), 26) << "a batch reads its own writes";
    {
      KeyValueStore::Batch inner(store);
      store.SetInt("level", 2);
      store.SetString("player_name", "Robin");
      store.DeleteKey("coin");
    }
    EXPECT_TRUE(store.InBatch()) << "closing the inner batch leaves the outer one open";
    EXPECT_FALSE(store.HasKey("coin"));
    EXPECT_EQ(store.GetInt("level", 1), 2);
    store.SetInt("coin", 47);
  }
  EXPECT_FALSE(store.InBatch());
  EXPECT_EQ(store.GetInt("coin", 0), 47);
  EXPECT_EQ(store.GetInt("level", 1), 2);
  EXPECT_EQ(store.GetString("player_name", ""), "Robin");

  try {
    KeyValueStore::Batch failing(store);
    store.SetInt("win_count", 1);
    throw std::runtime_error("half-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(store.InBatch());
  {
    KeyValueStore::Batch next(store);
    store.SetInt("lose_count", 3);
  }
  EXPECT_EQ(store.GetInt("lose_count", 0), 3) << "a batch after an abandoned one commits";
  store.SetInt("level", 3);
  EXPECT_EQ(store.GetInt("level", 1), 3) << "writes outside a batch work as before";
}

// Every tricky text, as a value and as a key, comes back byte for byte.
inline void WriteTrickyTexts(KeyValueStore& store) {
  int i = 0;
  for (const std::string& text : TrickyTexts()) {
    store.SetString("value-" + std::to_string(i), text);
    store.SetString(text, "key-" + std::to_string(i));
    ++i;
  }
  store.SetInt("after", 5);
}

inline void CheckTrickyTexts(const KeyValueStore& store) {
  int i = 0;
  for (const std::string& text : TrickyTexts()) {
    SCOPED_TRACE("text #" + std::to_string(i));
    EXPECT_EQ(store.GetString("value-" + std::to_string(i), "<absent>"), text);
    EXPECT_EQ(store.GetString(text, "<absent>"), "key-" + std::to_string(i));
    ++i;
  }
  EXPECT_EQ(store.GetInt("after", 0), 5) << "the store survived every text";
}

}  // namespace ff::test

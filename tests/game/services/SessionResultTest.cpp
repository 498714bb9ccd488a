// A session's result on the real main scene: the result button writes the coin credit, the level-up
// and the win or loss count in one batch, and the events that report them come only after its commit.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/flow/FlowFixture.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreFactory.h"

namespace ff::test {
namespace {

using Timeline = std::vector<std::string>;

// A memory record that writes down every batch boundary and every write, in one timeline with the
// events the game records.
class RecordingStore final : public KeyValueStore {
 public:
  explicit RecordingStore(std::shared_ptr<Timeline> timeline) : timeline_(std::move(timeline)) {}

  int GetInt(std::string_view key, int defaultValue) const override { return values_.GetInt(key, defaultValue); }
  std::string GetString(std::string_view key, std::string_view defaultValue) const override {
    return values_.GetString(key, defaultValue);
  }
  void SetInt(std::string_view key, int value) override {
    timeline_->push_back("set " + std::string(key) + "=" + std::to_string(value));
    values_.SetInt(key, value);
  }
  void SetString(std::string_view key, std::string_view value) override {
    timeline_->push_back("set " + std::string(key) + "=" + std::string(value));
    values_.SetString(key, value);
  }
  bool HasKey(std::string_view key) const override { return values_.HasKey(key); }
  void DeleteKey(std::string_view key) override {
    timeline_->push_back("delete " + std::string(key));
    values_.DeleteKey(key);
  }

 protected:
  void BeginBatch() override { timeline_->push_back("begin"); }
  void EndBatch(bool commit) override { timeline_->push_back(commit ? "commit" : "abandon"); }

 private:
  std::shared_ptr<Timeline> timeline_;
  MemoryStore values_;
};

class SessionResultTest : public FlowTest {
 protected:
  void SetUp() override {
    StoreFactory::Install(engine, std::make_unique<RecordingStore>(timeline_));
    FlowTest::SetUp();
    // Shared, not a member: the engine, and its listener, outlive this class's own members.
    log().AddListener([timeline = timeline_](const EventLog::Event& e) {
      if (e.name == "coins_credited" || e.name == "session_end" || e.name == "analytics") {
        timeline->push_back("event " + e.name);
      }
    });
  }

  // The timeline from now on.
  Timeline Take() {
    Timeline taken = std::move(*timeline_);
    timeline_->clear();
    return taken;
  }

  std::shared_ptr<Timeline> timeline_ = std::make_shared<Timeline>();
};

TEST_F(SessionResultTest, ResultButtonWritesTheWholeResultInOneBatchAndReportsItAfterTheCommit) {
  struct Case {
    const char* name;
    bool won;
    Timeline expected;
  };
  const Case cases[] = {
      {"won x3 with 7 coins",
       true,
       {"begin", "set coin=21", "set level=2", "set win_count=1", "commit", "event coins_credited",
        "event session_end", "event analytics"}},
      {"failed with 7 coins",
       false,
       {"begin", "set coin=28", "set lose_count=1", "commit", "event coins_credited", "event session_end",
        "event analytics"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Play();
    for (int i = 0; i < 7; ++i) sm->GainCoin(Vec3(0.0f, 0.0f, 10.0f));
    Finish(c.won, 3.0f);
    Take();
    ASSERT_TRUE(gui->PressResultButton(ButtonType::Normal));
    EXPECT_EQ(Take(), c.expected);
    EXPECT_FALSE(record().writingSessionResult());
    EXPECT_FALSE(StoreFactory::Of(engine).InBatch());
    const auto* credit = log().Last("coins_credited");
    ASSERT_NE(credit, nullptr);
    EXPECT_EQ(credit->Int("balance"), record().coins()) << "the balance the batch committed";
    Seconds(0.3);  // the next level is built
  }
}

TEST_F(SessionResultTest, SessionClosedWithoutAnOutcomeCommitsByTheEndOfTheFrame) {
  Play();
  sm->GainCoin(Vec3(0.0f, 0.0f, 10.0f));
  Take();
  sm->EndSession();
  EXPECT_TRUE(record().writingSessionResult());
  EXPECT_EQ(Take(), (Timeline{"begin", "set coin=1"})) << "nothing reported before the commit";
  Frame();
  EXPECT_FALSE(StoreFactory::Of(engine).InBatch());
  EXPECT_EQ(Take(), (Timeline{"commit", "event coins_credited", "event session_end"}));
}

}  // namespace
}  // namespace ff::test

// The two analytics events through each sink, and the JSON lines they leave on disk.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/analytics/JsonLinesAnalytics.h"
#include "platform/analytics/MemoryAnalytics.h"
#include "platform/core/Engine.h"

namespace ff::test {
namespace {

namespace fs = std::filesystem;

TEST(MemoryAnalytics, RecordsBothEventsInOrderWithTheirFields) {
  MemoryAnalytics analytics;
  analytics.GameStarted("4");
  analytics.GameFinished(true, 1.0f, "4");
  analytics.GameStarted("5");
  analytics.GameFinished(false, 0.0f, "5");
  // A start has no result, so its row carries false and 0.0f. The third row follows a finish with
  // true and 1.0f, so a sink that let the last result linger would fail here.
  const std::vector<AnalyticsEvent> expected = {
      {"game_started", "4", false, 0.0f},
      {"game_finished", "4", true, 1.0f},
      {"game_started", "5", false, 0.0f},
      {"game_finished", "5", false, 0.0f},
  };
  EXPECT_EQ(analytics.events(), expected);
}

TEST(AnalyticsService, EngineServesTheInstalledSinkOrAFreshMemoryOne) {
  {
    Engine engine;
    // With nothing installed, Of supplies a memory sink, and the next call must hand out that same
    // object rather than a second one.
    AnalyticsService& fallback = AnalyticsService::Of(engine);
    EXPECT_NE(dynamic_cast<MemoryAnalytics*>(&fallback), nullptr);
    EXPECT_EQ(&AnalyticsService::Of(engine), &fallback);
  }
  Engine engine;
  auto sink = std::make_unique<MemoryAnalytics>();
  // Taken before the move: the engine owns the sink afterwards, and this pointer is good only
  // while the engine keeps it.
  MemoryAnalytics* raw = sink.get();
  AnalyticsService::Install(engine, std::move(sink));
  AnalyticsService::Of(engine).GameStarted("1");
  EXPECT_EQ(raw->events().size(), 1u);
}

class JsonLinesAnalyticsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Neither directory level exists when a test body begins, so the sink has to make both.
    dir_ = fs::temp_directory_path() / ("ff-analytics-" + std::to_string(getpid()) + "-" + info->name()) / "data";
    fs::remove_all(dir_.parent_path());
  }
  void TearDown() override { fs::remove_all(dir_.parent_path()); }

  std::vector<std::string> ReadLines() const {
    // Each call opens the file afresh and so sees only what has reached it. Binary mode and
    // splitting at '\n' alone make a raw newline inside an event show up as an extra line; a
    // missing file gives no lines.
    std::ifstream in(dir_ / JsonLinesAnalytics::FileName, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  fs::path dir_;
  std::ostringstream warnings_;
};

TEST_F(JsonLinesAnalyticsTest, OneFlushedLinePerEventAppendedAcrossRuns) {
  {
    JsonLinesAnalytics analytics(dir_.string(), warnings_);
    analytics.GameStarted("4");
    // Read while the sink is still open: the line must already be on disk.
    ASSERT_EQ(ReadLines().size(), 1u);
    analytics.GameFinished(true, 1.0f, "4");
  }
  {
    JsonLinesAnalytics analytics(dir_.string(), warnings_);
    analytics.GameFinished(false, 0.0f, "5");
  }
  const std::vector<std::string> lines = ReadLines();
  ASSERT_EQ(lines.size(), 3u);
  // Compared as text, which pins key order and spacing. The other two are parsed first, so key
  // order and the way 1.0 is written do not matter there.
  EXPECT_EQ(lines[0], R"({"event":"game_started","level":"4"})");
  EXPECT_EQ(nlohmann::json::parse(lines[1]),
            nlohmann::json::parse(R"({"event":"game_finished","level_completed":true,"score":1.0,"level":"4"})"));
  EXPECT_EQ(nlohmann::json::parse(lines[2]),
            nlohmann::json::parse(R"({"event":"game_finished","level_completed":false,"score":0.0,"level":"5"})"));
  EXPECT_EQ(warnings_.str(), "");
}

TEST_F(JsonLinesAnalyticsTest, TextIsEscapedSoEveryEventStaysOneValidLine) {
  struct Case {
    std::string level;
    std::string expected;  // what a JSON reader gets back
  };
  // Only the invalid UTF-8 comes back changed: \xff and \xfe each turn into one U+FFFD, the bytes
  // EF BF BD. The control-character text is built with a length because a plain C string would end
  // at its \0.
  const std::vector<Case> cases = {
      {"\"quoted\"", "\"quoted\""},
      {"back\\slash", "back\\slash"},
      {"two\nlines\r\n", "two\nlines\r\n"},
      {std::string("ctrl\x01\x1f\0end", 9), std::string("ctrl\x01\x1f\0end", 9)},
      {"Ünïcødé 🐦", "Ünïcødé 🐦"},
      {"bad \xff\xfe utf8", "bad \xEF\xBF\xBD\xEF\xBF\xBD utf8"},
      {"", ""},
  };
  {
    JsonLinesAnalytics analytics(dir_.string(), warnings_);
    for (const Case& c : cases) analytics.GameStarted(c.level);
  }
  const std::vector<std::string> lines = ReadLines();
  // A line break written raw in the third case would raise this count.
  ASSERT_EQ(lines.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE("case #" + std::to_string(i));
    const nlohmann::json j = nlohmann::json::parse(lines[i]);
    EXPECT_EQ(j.at("event"), "game_started");
    EXPECT_EQ(j.at("level").get<std::string>(), cases[i].expected);
  }
}

TEST_F(JsonLinesAnalyticsTest, UnwritablePlaceWarnsOnceAndTheGameRunsOn) {
  fs::create_directories(dir_.parent_path());
  { std::ofstream(dir_) << "a file where the directory should be"; }
  // dir_ is now a plain file, so no directory can be made beneath it and opening fails in the
  // constructor.
  JsonLinesAnalytics analytics((dir_ / "sub").string(), warnings_);
  EXPECT_FALSE(analytics.isOpen());
  analytics.GameStarted("1");
  analytics.GameFinished(true, 1.0f, "1");
  const std::string warnings = warnings_.str();
  // One newline after a failed opening and two events: the events must not each repeat the
  // warning.
  EXPECT_EQ(std::count(warnings.begin(), warnings.end(), '\n'), 1) << warnings;
}

}  // namespace
}  // namespace ff::test

// The event record: typed fields, the JSON line format, the memory bound and the per-line sink.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "TestEngine.h"
#include "game/services/EventLog.h"

namespace ff {
namespace {

using test::EngineTest;

// Drives the engine's EventLog service through Record, then reads the outcome back as typed fields
// on the stored events, as JSON text, through listeners and from a sink file. The fixture is built
// anew for each test, so the clock starts at 0 and moves only when a test runs frames. That is why
// exact times can stand in the expected lines.
class EventLogTest : public EngineTest {
 protected:
  EventLog& log = engine.Service<EventLog>();
};

TEST_F(EventLogTest, RecordsGameTimeAndTypedFieldsAsOneJsonLine) {
  // Three frames of 1/60 s bring the clock to 0.05, the time the JSON line below must carry.
  Frames(3);
  log.Record("death", {{"runner", "Player"}, {"cause", "trap"}, {"wings", 0}, {"y", -2.5f}, {"final", true}});
  ASSERT_EQ(log.events().size(), 1u);
  const EventLog::Event& e = log.events().back();
  EXPECT_DOUBLE_EQ(e.t, engine.time().Now());
  // A literal stays text: an overload set that lets const char* decay to bool would print true here.
  EXPECT_EQ(e.String("cause"), "trap");
  EXPECT_EQ(e.Int("wings", -1), 0);
  EXPECT_FLOAT_EQ(e.Float("y"), -2.5f);
  EXPECT_TRUE(e.Bool("final"));
  // The second argument is the fallback, returned both for an absent name and, as the next check
  // shows, for a field of another type.
  EXPECT_EQ(e.Int("missing", 7), 7);
  EXPECT_EQ(e.Int("cause", 7), 7);  // of another type
  EXPECT_EQ(e.ToJson(), "{\"t\":0.05,\"event\":\"death\",\"runner\":\"Player\",\"cause\":\"trap\",\"wings\":0,"
                        "\"y\":-2.5,\"final\":true}");
}

// Each case pairs one field with its exact JSON text. Quotes, backslashes and control characters
// are escaped, 0.1f prints as 0.1 and not with the extra digits of its double value, NaN turns
// into null because JSON has no such number, and negative zero loses its sign.
TEST_F(EventLogTest, JsonLinesStayParseableForAwkwardValues) {
  struct Case {
    EventLog::Field field;
    std::string json;
  } cases[] = {
      {{"name", "say \"hi\"\\\n"}, "\"name\":\"say \\\"hi\\\"\\\\\\n\""},
      {{"name", std::string("a\x01") + "b"}, "\"name\":\"a\\u0001b\""},
      {{"x", 0.1f}, "\"x\":0.1"},
      {{"x", 1e20f}, "\"x\":1e+20"},
      {{"x", std::numeric_limits<float>::quiet_NaN()}, "\"x\":null"},
      {{"x", -0.0f}, "\"x\":0"},
      {{"n", -12}, "\"n\":-12"},
  };
  for (const Case& c : cases) {
    log.Clear();
    log.Record("e", {c.field});
    EXPECT_EQ(log.events().back().ToJson(), "{\"t\":0,\"event\":\"e\"," + c.json + "}");
  }
}

TEST_F(EventLogTest, MemoryStaysBoundedOverALongRun) {
  log.SetCapacity(100);
  // Even numbers are coins and odd ones wings, so the 100 events kept, 900 to 999, hold 50 of each
  // and the last coin is 998.
  for (int i = 0; i < 1000; ++i) log.Record(i % 2 == 0 ? "coin" : "wings", {{"i", i}});
  EXPECT_EQ(log.events().size(), 100u);
  // The total also counts the 900 events that were dropped.
  EXPECT_EQ(log.totalRecorded(), 1000u);
  // The newest are kept, in order.
  EXPECT_EQ(log.events().front().Int("i"), 900);
  EXPECT_EQ(log.events().back().Int("i"), 999);
  EXPECT_EQ(log.Count("coin"), 50u);
  EXPECT_EQ(log.Last("coin")->Int("i"), 998);
  EXPECT_EQ(log.Named("wings").size(), 50u);
  // Last gives a null pointer when no event of that name is held, so its result needs a check
  // before use.
  EXPECT_EQ(log.Last("gate"), nullptr);
  // The default capacity bounds a run that never clears.
  EventLog fresh(engine);
  for (std::size_t i = 0; i < EventLog::DefaultCapacity + 10; ++i) fresh.Record("coin");
  EXPECT_EQ(fresh.events().size(), EventLog::DefaultCapacity);
}

TEST_F(EventLogTest, ListenersSeeEveryEventEvenOneRecordedByAListener) {
  std::vector<std::string> seen;
  log.AddListener([&](const EventLog::Event& e) {
    seen.push_back(e.name);
    // This records from inside a listener call, so the log is re-entered while it is still
    // delivering "win". The name check ends the recursion, since the nested event is not a "win"
    // itself.
    if (e.name == "win") log.Record("coins_credited", {{"credited", 21}});
  });
  log.SetCapacity(0);  // listeners do not depend on the memory copy
  log.Record("win", {{"multiplier", 3}});
  EXPECT_EQ(seen, (std::vector<std::string>{"win", "coins_credited"}));
  EXPECT_TRUE(log.events().empty());
}

TEST_F(EventLogTest, SinkFileGetsEachLineAtOnce) {
  const std::string path = ::testing::TempDir() + "eventlog_sink_test_" + std::to_string(::getpid()) + ".jsonl";
  log.SetSinkFile(path);
  log.Record("coin", {{"amount", 1}, {"total", 1}});
  {
    // Read while the log still holds the file open: the line must be there already.
    std::ifstream in(path);
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    EXPECT_EQ(line, "{\"t\":0,\"event\":\"coin\",\"amount\":1,\"total\":1}");
    // The second read fails because the file holds exactly one line so far.
    EXPECT_FALSE(std::getline(in, line));
  }
  // One frame moves the clock to 1/60 s, written as 0.017 in the second line.
  Frame();
  log.Record("wings", {{"count", 2}});
  log.ClearSink();
  log.Record("not_written");
  std::ifstream in(path);
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(all,
            "{\"t\":0,\"event\":\"coin\",\"amount\":1,\"total\":1}\n{\"t\":0.017,\"event\":\"wings\",\"count\":2}\n");
  std::remove(path.c_str());
}

TEST_F(EventLogTest, SinkFileThatCannotBeOpenedIsAnErrorNamingIt) {
  // The parent folder does not exist, so opening the file for writing must fail.
  const std::string path = ::testing::TempDir() + "no_such_dir/events.jsonl";
  try {
    log.SetSinkFile(path);
    FAIL() << "expected an error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace ff

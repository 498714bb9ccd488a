// Result lines: the exact format of a headless run's output and how a session's events fold into it.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "app/SessionResults.h"
#include "game/services/EventLog.h"

namespace ff {
namespace {

using app::SessionResult;
using app::SessionResults;

// Checks how a run becomes one JSON line, first from hand-built SessionResult values, then from
// events recorded in the engine's EventLog. A SessionResults must be attached to the log before
// the events are recorded; each session_end then closes one result, kept in finished() and passed
// to the OnFinished callback.
TEST(SessionResult, PrintsTheDocumentedLine) {
  SessionResult r{3, 3, "won", 5, 7, 35, 1, 41.2};
  EXPECT_EQ(r.ToJson(),
            R"({"level":3,"layout":3,"result":"won","multiplier":5,"coins":7,"credited":35,"place":1,"seconds":41.2})");
  // A whole number of seconds prints without a decimal part: 12.0 becomes 12.
  SessionResult failed{6, 2, "failed", 1, 0, 0, 4, 12.0};
  EXPECT_EQ(failed.ToJson(),
            R"({"level":6,"layout":2,"result":"failed","multiplier":1,"coins":0,"credited":0,"place":4,"seconds":12})");
}

class SessionResultsTest : public test::EngineTest {
 protected:
  EventLog& log = engine.Service<EventLog>();
};

TEST_F(SessionResultsTest, SessionEndFieldsWinAndEarlierEventsFillTheRest) {
  SessionResults results(log);
  std::vector<std::string> printed;
  results.OnFinished([&](const SessionResult& r) { printed.push_back(r.ToJson()); });

  log.Record("level", {{"level", 5}, {"layout", 1}});
  log.Record("coin", {{"amount", 1}, {"total", 1}});
  log.Record("coin", {{"amount", 1}, {"total", 2}});
  log.Record("win", {{"multiplier", 3.0f}});
  log.Record("coins_credited", {{"coins", 2}, {"multiplier", 3}, {"credited", 6}, {"balance", 6}});
  // This end names no level, layout, multiplier or coins, so 5, 1, 3, 2 and the credited 6 have to
  // come from the events before it.
  log.Record("session_end", {{"result", "won"}, {"place", 2}, {"seconds", 33.5f}});
  // A second session whose end says everything itself.
  log.Record("level", {{"level", 6}, {"layout", 2}});
  log.Record("coin", {{"amount", 1}, {"total", 1}});
  log.Record("session_end", {{"level", 6}, {"layout", 2}, {"result", "failed"}, {"multiplier", 1}, {"coins", 1},
                             {"credited", 0}, {"place", 4}, {"seconds", 9.25f}});

  ASSERT_EQ(results.count(), 2);
  // 33.5 and 9.25 are exact in binary, so going from float to double leaves them equal.
  EXPECT_EQ(results.finished()[0], (SessionResult{5, 1, "won", 3, 2, 6, 2, 33.5}));
  EXPECT_EQ(results.finished()[1], (SessionResult{6, 2, "failed", 1, 1, 0, 4, 9.25}));
  EXPECT_EQ(printed.size(), 2u);
}

TEST_F(SessionResultsTest, OutlivedByTheLogItListensTo) {
  {
    SessionResults gone(log);
  }
  log.Record("session_end", {{"result", "won"}});  // must not touch the destroyed gatherer
  // Getting here is the whole check; there is no value to compare.
  SUCCEED();
}

}  // namespace
}  // namespace ff

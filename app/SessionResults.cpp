// Folding the event stream into per-session results.
#include "app/SessionResults.h"

#include <cmath>

#include "game/services/EventLog.h"

namespace ff::app {

SessionResults::SessionResults(EventLog& log) : state_(std::make_shared<State>()) {
  // The listener holds the state weakly and never `this`; once the state is gone, its events are
  // ignored. While one is handled, the locked pointer keeps the state alive.
  std::weak_ptr<State> weak = state_;
  log.AddListener([weak](const EventLog::Event& e) {
    std::shared_ptr<State> st = weak.lock();
    if (!st) return;
    SessionResult& r = st->current;
    if (e.name == "scene_state" && e.String("state") == "InGame") {
      st->open = true;
    } else if (e.name == "level") {
      r = SessionResult{};
      r.level = e.Int("level");
      r.layout = e.Int("layout");
    } else if (e.name == "coin") {
      // A running total replaces the count, otherwise the amount is added: from 7 coins, a total
      // of 10 gives 10, an amount of 2 gives 9.
      r.coins = e.Find("total") ? e.Int("total") : r.coins + e.Int("amount", 1);
    } else if (e.name == "win") {
      r.multiplier = static_cast<int>(std::lround(e.Float("multiplier", 1.0f)));
    } else if (e.name == "coins_credited") {
      r.credited = e.Int("credited", r.credited);
    } else if (e.name == "session_end") {
      r.level = e.Int("level", r.level);
      r.layout = e.Int("layout", r.layout);
      r.result = e.String("result", r.result);
      r.multiplier = static_cast<int>(std::lround(e.Float("multiplier", static_cast<float>(r.multiplier))));
      r.coins = e.Int("coins", r.coins);
      r.credited = e.Int("credited", r.credited);
      r.place = e.Int("place", r.place);
      r.seconds = static_cast<double>(e.Float("seconds", static_cast<float>(r.seconds)));
      st->open = false;
      st->finished.push_back(r);
      // `r` refers to the current record, so the result is copied before the reset. Level and
      // layout carry over for a next session without a level event. The callback comes last and
      // finds the result counted and the session closed.
      const SessionResult done = r;
      r = SessionResult{};
      r.level = done.level;
      r.layout = done.layout;
      if (st->onFinished) st->onFinished(done);
    }
  });
}

}  // namespace ff::app

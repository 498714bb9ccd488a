// The result of each finished session, gathered from the event log as it is recorded. The session_end
// event carries the result; the level, coin, win and coins_credited events before it fill in whatever
// it leaves out.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/SessionResult.h"

namespace ff {
class EventLog;
}

namespace ff::app {

class SessionResults {
 public:
  // Listens to `log` from now on; the listener stays valid if this object goes first.
  explicit SessionResults(EventLog& log);

  const std::vector<SessionResult>& finished() const { return state_->finished; }
  int count() const { return static_cast<int>(state_->finished.size()); }
  // From the start of play (scene state InGame) until the session's end.
  bool sessionOpen() const { return state_->open; }
  // Called with each result as its session ends.
  void OnFinished(std::function<void(const SessionResult&)> callback) { state_->onFinished = std::move(callback); }

 private:
  struct State {
    SessionResult current;
    std::vector<SessionResult> finished;
    bool open = false;
    std::function<void(const SessionResult&)> onFinished;
  };
  std::shared_ptr<State> state_;
};

}  // namespace ff::app

// Keeps the running waiting routines and resumes those whose wait is over, once per frame.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/Routine.h"

namespace ff {

class Behaviour;
class GameTime;

class RoutineRunner {
 public:
  explicit RoutineRunner(const GameTime& clock) : clock_(&clock) {}
  RoutineRunner(const RoutineRunner&) = delete;
  RoutineRunner& operator=(const RoutineRunner&) = delete;
  ~RoutineRunner();

  // Runs the routine at once up to its first wait.
  void Start(Behaviour& owner, Routine routine);
  void StopAll(const Behaviour& owner);
  std::size_t RunningCount() const { return running_.size(); }

  void Run();
  void Clear();

 private:
  struct Entry {
    Ref<Behaviour> owner;
    Routine::Handle handle;
    bool stopped = false;
  };
  bool Ready(const Routine::Handle& h) const;
  void Step(Entry& e);

  const GameTime* clock_;
  std::vector<Entry> running_;
  std::vector<Entry> started_;  // started during Run, joined after it
  bool running_pass_ = false;
};

}  // namespace ff

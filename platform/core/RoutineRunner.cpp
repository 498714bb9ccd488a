// Resumption rules of waiting routines.
#include "platform/core/RoutineRunner.h"

#include <algorithm>

#include "platform/core/Behaviour.h"
#include "platform/core/GameTime.h"
#include "platform/core/SceneObject.h"

namespace ff {


// The wait is kept as an absolute time on the game clock: at 10.0 seconds, WaitSeconds{0.5f}
// stores 10.5. With no clock in the promise it counts from zero.
void WaitSeconds::await_suspend(Routine::Handle h) const noexcept {
  const GameTime* c = h.promise().clock;
  h.promise().wait = {RoutineWait::Kind::GameTime, (c != nullptr ? c->Now() : 0.0) + seconds};
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const noexcept {
  const GameTime* c = h.promise().clock;
  h.promise().wait = {RoutineWait::Kind::RealTime, (c != nullptr ? c->RealNow() : 0.0) + seconds};
}

RoutineRunner::~RoutineRunner() { Clear(); }

// Start took the handles out of their Routine objects, so the coroutine frames belong to these
// lists and have to be destroyed by hand.
void RoutineRunner::Clear() {
  for (Entry& e : running_) e.handle.destroy();
  for (Entry& e : started_) e.handle.destroy();
  running_.clear();
  started_.clear();
}

void RoutineRunner::Start(Behaviour& owner, Routine routine) {
  Routine::Handle h = routine.Release();
  if (!h) return;
  // Set before the first Step, because a timed wait reached there reads the clock from the
  // promise.
  h.promise().clock = clock_;
  Entry e{Ref<Behaviour>(owner), h, false};
  Step(e);
  if (e.stopped) {
    h.destroy();
    return;
  }
  (running_pass_ ? started_ : running_).push_back(e);
}

void RoutineRunner::StopAll(const Behaviour& owner) {
  const Ref<Behaviour> o(const_cast<Behaviour*>(&owner));
  for (Entry& e : running_) {
    if (e.owner == o) e.stopped = true;
  }
  for (Entry& e : started_) {
    if (e.owner == o) e.stopped = true;
  }
}

bool RoutineRunner::Ready(const Routine::Handle& h) const {
  const RoutineWait& w = h.promise().wait;
  switch (w.kind) {
    case RoutineWait::Kind::NextFrame: return true;
    // The small margin absorbs rounding: a wait until 2.5 is over at 2.4999995.
    case RoutineWait::Kind::GameTime: return clock_->Now() + 1e-6 >= w.until;
    case RoutineWait::Kind::RealTime: return clock_->RealNow() + 1e-6 >= w.until;
  }
  return true;
}

void RoutineRunner::Step(Entry& e) {
  Behaviour* owner = e.owner.Get();
  // A routine whose owner is gone or inactive is stopped without being resumed; from Start, its
  // body then never begins.
  if (owner == nullptr || !owner->gameObject().activeInHierarchy()) {
    e.stopped = true;
    return;
  }
  e.handle.resume();
  if (e.handle.promise().error) {
    std::exception_ptr err = e.handle.promise().error;
    e.handle.promise().error = nullptr;
    e.stopped = true;
    std::rethrow_exception(err);
  }
  if (e.handle.done()) e.stopped = true;
}

void RoutineRunner::Run() {
  running_pass_ = true;
  for (std::size_t i = 0; i < running_.size(); ++i) {
    Entry& e = running_[i];
    if (e.stopped) continue;
    if (e.owner.IsNull() || !e.owner->gameObject().activeInHierarchy()) {
      e.stopped = true;
      continue;
    }
    if (Ready(e.handle)) {
      Entry copy = e;  // Step may not reallocate running_, but keep the entry stable anyway
      Step(copy);
      // A StopAll called from inside the routine marks the entry in running_, not the copy, so the
      // two flags are combined.
      running_[i].stopped = copy.stopped || running_[i].stopped;
    }
  }
  running_pass_ = false;
  // stable_partition keeps the survivors in resume order and, unlike remove_if, leaves the dead
  // entries intact, so their handles can still be destroyed.
  auto dead = std::stable_partition(running_.begin(), running_.end(), [](const Entry& e) { return !e.stopped; });
  for (auto it = dead; it != running_.end(); ++it) it->handle.destroy();
  running_.erase(dead, running_.end());
  running_.insert(running_.end(), started_.begin(), started_.end());
  started_.clear();
}

}  // namespace ff

// A waiting routine: a coroutine that a behaviour starts and the engine resumes after the frame update
// once its wait is over.
//
//   Routine Prepare() { co_await WaitRealSeconds{0.2f}; BuildLevel(); }
//   StartRoutine(Prepare());
#pragma once

#include <exception>
#include <utility>

#include "platform/core/Coroutine.h"

namespace ff {

class GameTime;

struct RoutineWait {
  enum class Kind { NextFrame, GameTime, RealTime };
  Kind kind = Kind::NextFrame;
  double until = 0.0;
};

class Routine {
 public:
  struct promise_type {
    RoutineWait wait;
    const GameTime* clock = nullptr;
    std::exception_ptr error;

    Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = coro::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  Handle handle_{};
};

// Resume on the next frame's routine phase.
struct NextFrame {
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {RoutineWait::Kind::NextFrame, 0.0}; }
  void await_resume() const noexcept {}
};

// Resume once `seconds` of game time (scaled) have passed.
struct WaitSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

// Resume once `seconds` of real time (unscaled) have passed.
struct WaitRealSeconds {
  float seconds;
  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h) const noexcept;
  void await_resume() const noexcept {}
};

}  // namespace ff

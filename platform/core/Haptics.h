// The engine's vibration service. Without a backend (desktop, headless) it is not available and every
// request does nothing and says nothing. Requests made are counted, so tests can see what was asked.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "platform/core/HapticsBackend.h"

namespace ff {

class Engine;

class Haptics {
 public:
  Haptics();
  ~Haptics();
  Haptics(const Haptics&) = delete;
  Haptics& operator=(const Haptics&) = delete;

  static Haptics& Of(Engine& engine);

  // The device can vibrate: the front-end installed a backend.
  bool available() const { return backend_ != nullptr; }
  void UseBackend(std::unique_ptr<HapticsBackend> backend);

  // Passes the pattern on (milliseconds, vibrate first); nothing without a backend. Lengths below 1
  // or above MaxMillis are kept in range, so no caller can ask a phone to buzz for minutes.
  void Vibrate(std::initializer_list<int> pattern);
  static constexpr int MaxMillis = 1000;

  // Patterns handed to the backend (none without one), for tests.
  const std::vector<std::vector<int>>& sent() const { return sent_; }

 private:
  std::unique_ptr<HapticsBackend> backend_;
  std::vector<std::vector<int>> sent_;
};

}  // namespace ff

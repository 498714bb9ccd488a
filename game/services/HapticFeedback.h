// What the player feels: a light tick for a wing picked up (at most one every 100 ms of real time, so
// a row of wings is a buzz and not a blur), a short pulse for a gate or a speed booster, a strong one for a
// death and a little pattern for a win. Passed to the engine's vibration service, which does
// nothing where the device cannot vibrate; nothing at all while vibration is switched off.
#pragma once

#include <initializer_list>

namespace ff {

class Engine;

class HapticFeedback {
 public:
  static constexpr double TickSpacingSeconds = 0.1;
  static constexpr int TickMillis = 12;
  static constexpr int PulseMillis = 35;
  static constexpr int StrongMillis = 220;

  explicit HapticFeedback(Engine& engine) : engine_(engine) {}
  static HapticFeedback& Of(Engine& engine);

  void WingPickup();
  void Gate() { Send({PulseMillis}); }
  void Booster() { Send({PulseMillis}); }
  void Death() { Send({StrongMillis}); }
  // Three rising beats.
  void Success() { Send({40, 60, 40, 60, 120}); }

 private:
  void Send(std::initializer_list<int> pattern);

  Engine& engine_;
  double lastTick_ = -1.0;
};

}  // namespace ff

// The game's vibration patterns and their rules.
#include "game/services/HapticFeedback.h"

#include "game/services/GameSettings.h"
#include "platform/core/Engine.h"
#include "platform/core/Haptics.h"

namespace ff {

HapticFeedback& HapticFeedback::Of(Engine& engine) { return engine.Service<HapticFeedback>(); }

// Spaced in real time: the device buzzes in the player's time, and one frame of a slow phone may
// run several physics steps, and pick up several wings, at one moment.
void HapticFeedback::WingPickup() {
  const double now = engine_.time().RealNow();
  if (lastTick_ >= 0.0 && now - lastTick_ < TickSpacingSeconds - 1e-6) return;
  if (!GameSettings::Of(engine_).vibrationOn() || !Haptics::Of(engine_).available()) return;
  lastTick_ = now;
  Send({TickMillis});
}

void HapticFeedback::Send(std::initializer_list<int> pattern) {
  if (!GameSettings::Of(engine_).vibrationOn()) return;
  Haptics::Of(engine_).Vibrate(pattern);
}

}  // namespace ff

// navigator.vibrate behind the engine's vibration service.
#include "app/WebHaptics.h"

#include <emscripten/emscripten.h>

#include <memory>

#include "platform/core/Engine.h"
#include "platform/core/Haptics.h"

// clang-format off
EM_JS(int, ff_can_vibrate, (), {
  return typeof navigator !== 'undefined' && typeof navigator.vibrate === 'function' ? 1 : 0;
});
// `pattern` is a byte address, while HEAP32 counts in 4-byte ints, hence the shift: address 1024
// is index 256. The values are copied into a JavaScript array, so the browser never holds on to
// the game's memory.
EM_JS(void, ff_vibrate, (const int* pattern, int count), {
  if (typeof document !== 'undefined' && document.hidden) return;
  if (typeof navigator === 'undefined' || typeof navigator.vibrate !== 'function') return;
  const ms = [];
  for (let i = 0; i < count; ++i) ms.push(HEAP32[(pattern >> 2) + i]);
  try { navigator.vibrate(ms.length === 1 ? ms[0] : ms); } catch (e) {}
});
// clang-format on

namespace ff::app {

void WebHaptics::InstallIfAvailable(Engine& engine) {
  if (ff_can_vibrate() != 0) Haptics::Of(engine).UseBackend(std::make_unique<WebHaptics>());
}

// The vector need only live through this call. An empty pattern passes an empty list, which stops
// a running vibration.
void WebHaptics::Vibrate(const std::vector<int>& pattern) {
  ff_vibrate(pattern.data(), static_cast<int>(pattern.size()));
}

}  // namespace ff::app

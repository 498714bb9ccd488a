// The web build's vibration: the browser's navigator.vibrate where the page has it, nothing where it
// has not (then no backend is installed and the settings show no vibration row). A page that is
// hidden (another tab, the phone locked) does not vibrate.
#pragma once

#include <vector>

#include "platform/core/HapticsBackend.h"

namespace ff {
class Engine;
}

namespace ff::app {

class WebHaptics final : public HapticsBackend {
 public:
  // Installs the backend into the engine's vibration service when the browser can vibrate.
  static void InstallIfAvailable(Engine& engine);
  void Vibrate(const std::vector<int>& pattern) override;
};

}  // namespace ff::app

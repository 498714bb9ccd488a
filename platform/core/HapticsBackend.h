// What the haptics service talks to: a device that can vibrate. The front-end installs one where the
// device has it (the web build, where the browser offers vibration); elsewhere there is none.
#pragma once

#include <vector>

namespace ff {

class HapticsBackend {
 public:
  virtual ~HapticsBackend() = default;
  // Alternating vibrate / pause lengths in milliseconds, starting with a vibration.
  virtual void Vibrate(const std::vector<int>& pattern) = 0;
};

}  // namespace ff

// The dimmer: a half-transparent panel that fades in behind a result screen before the screen opens,
// and fades out with it.
#pragma once

#include <functional>

namespace ff {

class GUIManagerFull;

class DimBg {
 public:
  explicit DimBg(GUIManagerFull& gui) : gui_(gui) {}

  // Does nothing, and runs nothing, while the dimmer is up: a second result request opens no screen.
  void Do(std::function<void()> doOnComplete);
  void Kill();

 private:
  GUIManagerFull& gui_;
};

}  // namespace ff

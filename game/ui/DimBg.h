// The dimmer: a half-transparent panel that fades in behind a result screen before the screen opens,
// and fades out with it.
#pragma once

#include <functional>

namespace ff {

class GUIManager;

class DimBg {
 public:
  explicit DimBg(GUIManager& gui) : gui_(gui) {}

  // Does nothing, and runs nothing, while the dimmer is up: a second result request opens no screen.
  void Do(std::function<void()> doOnComplete);
  void Kill();

 private:
  GUIManager& gui_;
};

}  // namespace ff

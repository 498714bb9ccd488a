// The one watcher of the screen that every UISafeArea shares: the live instances in order of creation
// and the screen values last seen. It is an engine service, so a fresh engine starts with no
// instances and no remembered values.
#pragma once

#include <functional>
#include <vector>

#include "game/presentation/ScreenOrientation.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"

namespace ff {

class Screen;
class UISafeArea;

class SafeAreaWatcher {
 public:
  std::vector<Ref<UISafeArea>> helpers;
  // Raised when the orientation or the resolution has changed.
  std::vector<std::function<void()>> OnResolutionOrOrientationChanged;
  bool screenChangeVarsInitialized = false;
  ScreenOrientation lastOrientation = ScreenOrientation::LandscapeLeft;
  Vec2 lastResolution{0.0f};
  Rect lastSafeArea{};

  static ScreenOrientation OrientationOf(const Screen& screen);

  void OrientationChanged(const Screen& screen);
  void SafeAreaChanged(const Screen& screen);
  void ResolutionChanged(const Screen& screen);

 private:
  void Raise();
};

}  // namespace ff

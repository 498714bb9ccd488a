// The shared screen watcher's reactions.
#include "game/presentation/SafeAreaWatcher.h"

#include "game/presentation/UISafeArea.h"
#include "platform/core/Screen.h"

namespace ff {

ScreenOrientation SafeAreaWatcher::OrientationOf(const Screen& screen) {
  return screen.height() >= screen.width() ? ScreenOrientation::Portrait : ScreenOrientation::LandscapeLeft;
}

void SafeAreaWatcher::Raise() {
  // A listener may subscribe another; only the ones present now hear this change.
  const auto listeners = OnResolutionOrOrientationChanged;
  for (const auto& l : listeners) {
    if (l) l();
  }
}

void SafeAreaWatcher::OrientationChanged(const Screen& screen) {
  lastOrientation = OrientationOf(screen);
  // Taking the resolution here too makes a rotation one notification, not two.
  lastResolution = Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  Raise();
}

void SafeAreaWatcher::SafeAreaChanged(const Screen& screen) {
  lastSafeArea = screen.safeArea();
  const auto live = helpers;
  for (const Ref<UISafeArea>& h : live) {
    if (h) h->ApplySafeArea();
  }
}

void SafeAreaWatcher::ResolutionChanged(const Screen& screen) {
  lastResolution = Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
  Raise();
}

}  // namespace ff

// Fitting the "SafeArea" child to the screen's safe area, and the watch over the screen.
#include "game/presentation/UISafeArea.h"

#include <algorithm>

#include "game/presentation/SafeAreaWatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace ff {

SafeAreaWatcher& UISafeArea::watcher() const { return engine().Service<SafeAreaWatcher>(); }

void UISafeArea::ApplySafeArea() {
  if (!safeAreaTransform || !canvas) return;
  const Screen& screen = engine().screen();
  const Rect pixels = canvas->pixelRect();
  if (pixels.width <= 0.0f || pixels.height <= 0.0f || screen.width() <= 0 || screen.height() <= 0) return;
  // The safe area comes in window pixels while the canvas spans the render resolution (720 wide):
  // bring it into canvas pixels first, or a window smaller than the render resolution squeezes the
  // whole interface into its own size.
  const float sx = pixels.width / static_cast<float>(screen.width());
  const float sy = pixels.height / static_cast<float>(screen.height());
  const Rect area = screen.safeArea();
  const Rect safe(area.x * sx, area.y * sy, area.width * sx, area.height * sy);
  const float w = pixels.width, h = pixels.height;
  safeAreaTransform->anchorMin = Vec2(safe.x / w, safe.y / h);
  safeAreaTransform->anchorMax = Vec2((safe.x + safe.width) / w, (safe.y + safe.height) / h);
}

void UISafeArea::OnCreate() {
  SafeAreaWatcher& w = watcher();
  const Ref<UISafeArea> self(this);
  if (std::find(w.helpers.begin(), w.helpers.end(), self) == w.helpers.end()) w.helpers.push_back(self);
  canvas = gameObject().GetComponent<Canvas>();
  safeAreaTransform = nullptr;
  if (Transform* child = transform().Find("SafeArea"))
    safeAreaTransform = child->gameObject().GetComponent<RectTransform>();
  if (!w.screenChangeVarsInitialized) {
    const Screen& screen = engine().screen();
    w.lastOrientation = SafeAreaWatcher::OrientationOf(screen);
    w.lastResolution = Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    w.lastSafeArea = screen.safeArea();
    w.screenChangeVarsInitialized = true;
  }
  ApplySafeArea();
}

void UISafeArea::Update() {
  SafeAreaWatcher& w = watcher();
  // Only the first instance alive watches; the others rely on it to refit them.
  if (w.helpers.empty() || w.helpers.front().Get() != this) return;
  const Screen& screen = engine().screen();
  if (screen.isMobilePlatform() && SafeAreaWatcher::OrientationOf(screen) != w.lastOrientation) {
    w.OrientationChanged(screen);
  }
  if (!(screen.safeArea() == w.lastSafeArea)) w.SafeAreaChanged(screen);
  if (static_cast<float>(screen.width()) != w.lastResolution.x ||
      static_cast<float>(screen.height()) != w.lastResolution.y) {
    w.ResolutionChanged(screen);
  }
}

void UISafeArea::OnDestroy() {
  SafeAreaWatcher* w = engine().FindService<SafeAreaWatcher>();
  if (w == nullptr) return;
  const Ref<UISafeArea> self(this);
  w->helpers.erase(std::remove(w->helpers.begin(), w->helpers.end(), self), w->helpers.end());
}

}  // namespace ff

// Keeps the interface clear of screen cut-outs: stretches the canvas's child "SafeArea" over exactly
// the part of the screen the platform reports as safe, and refits it whenever that part changes. Any
// number may exist; the first one alive watches the screen for all of them.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ff {

class Canvas;
class RectTransform;
class SafeAreaWatcher;

class UISafeArea : public Cloneable<UISafeArea> {
 public:
  UISafeArea() = default;
  UISafeArea(const UISafeArea& o) : Cloneable(o) {}

  Ref<Canvas> canvas;
  Ref<RectTransform> safeAreaTransform;

  void ApplySafeArea();

 protected:
  void OnCreate() override;
  void Update() override;
  void OnDestroy() override;

 private:
  SafeAreaWatcher& watcher() const;
};

}  // namespace ff

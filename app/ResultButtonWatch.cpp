// The result screen's button, frame by frame, until it stands still.
#include "app/ResultButtonWatch.h"

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/RectTransform.h"

namespace ff::app {

std::optional<Rect> ResultButtonWatch::Look(Engine& engine) {
  // What the screen shows: a result screen that is up, and where its button stands on it.
  Rect now{};
  bool shown = false;
  for (const char* screen : {"LevelSuccessSection", "LevelFailedSection"}) {
    SceneObject* section = engine.scene().Find(screen);
    Transform* button = section != nullptr ? section->transform().Find("ButtonNormal") : nullptr;
    if (button == nullptr || !button->gameObject().activeInHierarchy()) continue;
    const RectTransform* rect = button->gameObject().GetComponent<RectTransform>();
    if (rect == nullptr || !rect->hasLayout()) continue;
    now = rect->screenRect();
    shown = now.width >= 1.0f && now.height >= 1.0f;
    break;
  }
  if (!shown) {
    steady_ = 0;
    return std::nullopt;
  }
  const bool same = now.x == last_.x && now.y == last_.y && now.width == last_.width && now.height == last_.height;
  steady_ = same ? steady_ + 1 : 0;
  last_ = now;
  if (steady_ < SteadyFrames) return std::nullopt;
  return now;
}

}  // namespace ff::app

// The result screen's button, frame by frame, until it stands still.
#include "app/ResultButtonWatch.h"

#include "game/ui/GUIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace ff::app {

std::optional<Rect> ResultButtonWatch::Look(Engine& engine) {
  SceneObject* holder = engine.scene().FindWithTag("GUIManager");
  GUIManager* gui = holder != nullptr ? holder->GetComponent<GUIManager>() : nullptr;
  Rect now{};
  // Where the shown button stands on the screen, as a picture of it would tell.
  const bool shown = gui != nullptr && gui->ResultButtonScreenRect(ButtonType::Normal, now) && now.width >= 1.0f &&
                     now.height >= 1.0f;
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

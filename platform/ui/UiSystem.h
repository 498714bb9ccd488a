// The interface's engine service: once per frame, after the late update (so tweens and the camera
// have moved everything for this frame) and before drawing, it
//   1. runs the pointer against the rectangles of the previous layout — what the player saw when
//      touching — and clicks buttons;
//   2. lays out every active canvas and rebuilds the draw list for the renderer.
//
// A click needs press and release over the same button: the topmost raycast target under the
// pointer (later canvases and later siblings are on top) decides, and a button is found on that
// target's object or its ancestors. A target that belongs to no button, or to a button that is not
// interactable, swallows the pointer. Press and release in one frame click once; pressing a new
// button in the frame that released the last one ends the old press first.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/math/Rect.h"
#include "platform/math/Vector.h"
#include "platform/ui/Affine2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiDrawItem.h"

namespace ff {

class Engine;
class Font;
class SceneObject;

class UiSystem final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterLateUpdate, SystemPriority::Interface}; }
  explicit UiSystem(Engine& engine);
  ~UiSystem() override;
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  void AfterLateUpdate(float deltaTime) override;

  // Lays out every active canvas now (the frame does it by itself; tools and tests may force it).
  void Layout();
  // The pointer of this frame against the last layout.
  void ProcessPointer();

  // The topmost raycast target at a screen point in the last layout, or null.
  Graphic* Raycast(Vec2 screenPoint) const;
  // The button a press at that point would reach (null when blocked or over nothing).
  Button* ButtonAt(Vec2 screenPoint) const;
  Button* pressedButton() const { return pressed_.Get(); }
  // Whether this frame's press landed on a raycast target (game code can leave such presses alone).
  bool pressOverInterface() const { return pressOverInterface_; }
  int clickCount() const { return clickCount_; }

  const std::vector<UiDrawItem>& drawList() const { return drawList_; }

  // The interface font, loaded from Font::DefaultPath() on first use unless one was handed over.
  const Font& font();
  void SetFont(std::shared_ptr<const Font> font);

  // Canvases register themselves while they are enabled.
  void Register(Canvas& canvas);
  void Unregister(Canvas& canvas);

 private:
  struct Target {
    Ref<Graphic> graphic;
    Affine2D fromScreen;
    Rect rect;
  };
  void KeepRoom();
  void LayoutCanvas(Canvas& canvas);
  void LayoutChildren(SceneObject& parent, const Rect& parentRect, const Affine2D& parentToScreen);
  void Collect(SceneObject& object, const Rect& rect, const Affine2D& toScreen);
  void Press(Vec2 point);
  void Release(Vec2 point);

  Engine* engine_;
  std::shared_ptr<const Font> font_;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> order_;  // this frame's active canvases, kept so a frame allocates nothing
  std::vector<Target> targets_;
  std::vector<UiDrawItem> drawList_;
  // This canvas's on-top subtrees, gathered aside and appended when the canvas is done.
  std::vector<UiDrawItem> onTopDraw_;
  std::vector<Target> onTopTargets_;
  bool inOnTop_ = false;
  // The most objects the scene held when room was last made, and the canvases' registrations then.
  std::size_t countedObjects_ = 0;
  std::size_t canvasChanges_ = 0, countedCanvasChanges_ = 0;
  Ref<Button> pressed_;
  bool pressOverInterface_ = false;
  int clickCount_ = 0;
};

}  // namespace ff

// Layout of the canvases, the draw list and the pointer's hit tests.
#include "platform/ui/UiSystem.h"

#include <algorithm>

#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Font.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace ff {

UiSystem::UiSystem(Engine& engine) : engine_(&engine) {}
UiSystem::~UiSystem() = default;

void UiSystem::AfterLateUpdate(float /*deltaTime*/) {
  ProcessPointer();
  Layout();
}

const Font& UiSystem::font() {
  if (!font_) font_ = Font::FromFile(Font::DefaultPath());
  return *font_;
}

void UiSystem::SetFont(std::shared_ptr<const Font> font) { font_ = std::move(font); }

void UiSystem::Register(Canvas& canvas) {
  for (const Ref<Canvas>& c : canvases_) {
    if (c.Get() == &canvas) return;
  }
  canvases_.emplace_back(&canvas);
  ++canvasChanges_;
}

void UiSystem::Unregister(Canvas& canvas) {
  canvases_.erase(std::remove_if(canvases_.begin(), canvases_.end(),
                                 [&](const Ref<Canvas>& c) { return c.IsNull() || c.Get() == &canvas; }),
                  canvases_.end());
  ++canvasChanges_;
}

namespace {
// Graphics in a subtree, inactive ones included: each can be drawn and hit-tested once shown.
std::size_t CountGraphics(const SceneObject& object) {
  std::size_t n = 0;
  for (const auto& c : object.components()) {
    if (ComponentCast<Graphic>::Of(c.get()) != nullptr) ++n;
  }
  for (const Transform* child : object.transform().children()) n += CountGraphics(child->gameObject());
  return n;
}
}  // namespace

void UiSystem::KeepRoom() {
  // The draw list and the hit targets get room for every graphic under the canvases, shown or not,
  // so that a section or a result screen shown in the middle of play finds its room made, and as
  // much again for what play adds under them and shows at once (coin icons in flight). Counting
  // walks the whole interface, so it is done only when a canvas comes or goes and when the scene
  // holds more objects than it ever did at a count: the interface is built at start-up, and what
  // play adds to it later is short-lived.
  const std::size_t objects = engine_->scene().ObjectCount();
  if (objects <= countedObjects_ && canvasChanges_ == countedCanvasChanges_) return;
  countedObjects_ = objects;
  countedCanvasChanges_ = canvasChanges_;
  std::size_t graphics = 0;
  for (const Ref<Canvas>& c : canvases_) {
    if (const Canvas* canvas = c.Get()) graphics += CountGraphics(canvas->gameObject());
  }
  const std::size_t room = 2 * graphics;
  if (drawList_.capacity() < room) drawList_.reserve(room);
  if (targets_.capacity() < room) targets_.reserve(room);
  if (onTopDraw_.capacity() < room) onTopDraw_.reserve(room);
  if (onTopTargets_.capacity() < room) onTopTargets_.reserve(room);
  if (order_.capacity() < canvases_.size()) order_.reserve(canvases_.size());
}

void UiSystem::Layout() {
  targets_.clear();
  drawList_.clear();
  order_.clear();
  KeepRoom();
  for (const Ref<Canvas>& c : canvases_) {
    Canvas* canvas = c.Get();
    if (canvas != nullptr && canvas->isActiveAndEnabled()) order_.push_back(canvas);
  }
  // Stable by sorting order, registration order among equals. An insertion sort into the kept list:
  // there are a handful of canvases, and the library's stable sort takes a buffer from the heap on
  // every call, that is every frame.
  for (std::size_t i = 1; i < order_.size(); ++i) {
    for (std::size_t j = i; j > 0 && order_[j]->sortingOrder < order_[j - 1]->sortingOrder; --j) {
      std::swap(order_[j], order_[j - 1]);
    }
  }
  for (Canvas* canvas : order_) LayoutCanvas(*canvas);
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
  const float s = canvas.scaleFactor();
  const Rect rect = canvas.canvasRect();
  Transform& t = canvas.transform();
  t.SetLocalPosition(Vec3(0.0f));
  t.SetLocalRotation(Quat(1.0f, 0.0f, 0.0f, 0.0f));
  t.SetLocalScale(Vec3(s, s, 1.0f));
  const Affine2D toScreen = Affine2D::Scale(s);
  SceneObject& object = canvas.gameObject();
  if (RectTransform* rt = object.GetComponent<RectTransform>()) rt->ApplyRoot(rect, toScreen);
  onTopDraw_.clear();
  onTopTargets_.clear();
  Collect(object, rect, toScreen);
  LayoutChildren(object, rect, toScreen);
  for (const UiDrawItem& item : onTopDraw_) drawList_.push_back(item);
  for (const Target& target : onTopTargets_) targets_.push_back(target);
}

void UiSystem::LayoutChildren(SceneObject& parent, const Rect& parentRect, const Affine2D& parentToScreen) {
  if (const Slider* slider = parent.GetComponent<Slider>()) slider->ApplyToFill();
  for (Transform* child : parent.transform().children()) {
    SceneObject& object = child->gameObject();
    if (!object.activeInHierarchy() || object.isDestroying()) continue;
    Rect rect = parentRect;
    Affine2D toScreen;
    RectTransform* rt = object.GetComponent<RectTransform>();
    // An on-top subtree inside another is already on top with it.
    const bool startsOnTop = rt != nullptr && rt->onTop && !inOnTop_;
    if (rt != nullptr) {
      rt->ApplyLayout(parentRect, parentToScreen);
      rect = rt->rect();
      toScreen = rt->toScreen();
    } else {
      // A plain object inside an interface passes its parent's rectangle on, moved by its Transform.
      toScreen = parentToScreen * Affine2D::FromLocal(child->localPosition(), child->localRotation(), child->localScale());
      rect = Rect(parentRect.x - child->localPosition().x, parentRect.y - child->localPosition().y, parentRect.width,
                  parentRect.height);
    }
    if (startsOnTop) inOnTop_ = true;
    Collect(object, rect, toScreen);
    LayoutChildren(object, rect, toScreen);
    if (startsOnTop) inOnTop_ = false;
  }
}

void UiSystem::Collect(SceneObject& object, const Rect& rect, const Affine2D& toScreen) {
  for (const auto& c : object.components()) {
    Graphic* g = ComponentCast<Graphic>::Of(c.get());
    if (g == nullptr || !g->isActiveAndEnabled()) continue;
    UiDrawItem item;
    item.image = ComponentCast<Image>::Of(c.get());
    item.text = item.image == nullptr ? ComponentCast<Text>::Of(c.get()) : nullptr;
    item.rect = rect;
    item.toScreen = toScreen;
    if (item.image != nullptr || item.text != nullptr) (inOnTop_ ? onTopDraw_ : drawList_).push_back(item);
    if (g->raycastTarget) {
      Target target{Ref<Graphic>(g), Affine2D{}, rect};
      if (toScreen.Invert(target.fromScreen)) (inOnTop_ ? onTopTargets_ : targets_).push_back(target);
    }
  }
}

Graphic* UiSystem::Raycast(Vec2 point) const {
  for (auto it = targets_.rbegin(); it != targets_.rend(); ++it) {
    Graphic* g = it->graphic.Get();
    // Gone or hidden since it was laid out: it can no longer be touched.
    if (g == nullptr || !g->isActiveAndEnabled() || !g->raycastTarget) continue;
    if (it->rect.Contains(it->fromScreen.Apply(point))) return g;
  }
  return nullptr;
}

Button* UiSystem::ButtonAt(Vec2 point) const {
  Graphic* g = Raycast(point);
  if (g == nullptr) return nullptr;
  Button* b = g->gameObject().GetComponentInParent<Button>();
  if (b == nullptr || !b->isActiveAndEnabled() || !b->interactable) return nullptr;
  return b;
}

void UiSystem::Press(Vec2 point) {
  pressOverInterface_ = Raycast(point) != nullptr;
  if (Button* old = pressed_.Get()) old->pressed_ = false;  // its release never came
  pressed_.Reset();
  if (Button* b = ButtonAt(point)) {
    pressed_ = b;
    b->pressed_ = true;
  }
}

void UiSystem::Release(Vec2 point) {
  Button* b = pressed_.Get();
  pressed_.Reset();
  if (b == nullptr) return;
  b->pressed_ = false;
  if (ButtonAt(point) != b) return;
  ++clickCount_;
  b->Click();
}

void UiSystem::ProcessPointer() {
  const Input& in = engine_->input();
  pressOverInterface_ = false;
  const Vec2 p = in.PointerPosition();
  const bool pressed = in.PointerPressed(), released = in.PointerReleased();
  if (pressed && released) {
    // Both in one frame: still held means the release came first (a new touch followed it).
    if (in.PointerHeld()) {
      Release(p);
      Press(p);
    } else {
      Press(p);
      Release(p);
    }
  } else if (pressed) {
    Press(p);
  } else if (released) {
    Release(p);
  }
  if (Button* b = pressed_.Get(); b != nullptr && in.PointerHeld()) {
    b->pressed_ = ButtonAt(p) == b;  // looks pressed only while the finger is over it
  }
}

}  // namespace ff

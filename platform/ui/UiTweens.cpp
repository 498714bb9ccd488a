// Getter and setter pairs of the interface's animated values, handed to the tweening library.
#include "platform/ui/UiTweens.h"

#include "platform/core/SceneObject.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/WorldLabel.h"

namespace ff {

namespace {
// The manager calls these only while `c` lives, so the raw pointer is safe.
template <class C>
Tween FadeOf(C& c, float alpha, float duration) {
  // The getter and setter carry the whole Color although the goal is only an alpha, so this one
  // body serves any class with a public color field.
  return Tweens::Fade(
      &c, [p = &c]() { return p->color; }, [p = &c](const Color& v) { p->color = v; }, alpha, duration);
}
// The goal is a full Color, alpha included. It writes the same field as FadeOf, so a fade and a
// colour tween running together on one component overwrite each other's values.
template <class C>
Tween ColorOf(C& c, const Color& color, float duration) {
  return Tweens::To<Color>(
      &c, [p = &c]() { return p->color; }, [p = &c](const Color& v) { p->color = v; }, color, duration);
}
}  // namespace

Tween UiTweens::Fade(Image& image, float alpha, float duration) { return FadeOf(image, alpha, duration); }
Tween UiTweens::Fade(Text& text, float alpha, float duration) { return FadeOf(text, alpha, duration); }
Tween UiTweens::Fade(WorldLabel& label, float alpha, float duration) { return FadeOf(label, alpha, duration); }
Tween UiTweens::ColorTo(Image& image, const Color& color, float duration) { return ColorOf(image, color, duration); }
Tween UiTweens::ColorTo(Text& text, const Color& color, float duration) { return ColorOf(text, color, duration); }
Tween UiTweens::ColorTo(WorldLabel& label, const Color& color, float duration) {
  return ColorOf(label, color, duration);
}

// Each step replaces the label's whole text, so a prefix or unit placed there beforehand is lost.
// The start is the given from, not a number read from the label.
Tween UiTweens::Counter(Text& text, int from, int to, float duration, bool thousandsSeparator) {
  return Tweens::Counter(
      &text, [p = &text](const std::string& s) { p->text = s; }, from, to, duration, thousandsSeparator);
}

// The tween is tied to the scene object while the lambdas hold the RectTransform, so that
// component must stay on its object while the tween runs.
Tween UiTweens::AnchorPos(RectTransform& rect, Vec2 position, float duration) {
  return Tweens::To<Vec2>(
      &rect.gameObject(), [p = &rect]() { return p->anchoredPosition(); },
      [p = &rect](const Vec2& v) { p->SetAnchoredPosition(v); }, position, duration);
}

// The setter reads the current y at each write instead of keeping the one from the start. If y
// moves from 20 to 35 meanwhile, the next write is (v, 35), so this can run beside AnchorPosY.
Tween UiTweens::AnchorPosX(RectTransform& rect, float x, float duration) {
  return Tweens::To<float>(
      &rect.gameObject(), [p = &rect]() { return p->anchoredPosition().x; },
      [p = &rect](float v) { p->SetAnchoredPosition(Vec2(v, p->anchoredPosition().y)); }, x, duration);
}

Tween UiTweens::AnchorPosY(RectTransform& rect, float y, float duration) {
  return Tweens::To<float>(
      &rect.gameObject(), [p = &rect]() { return p->anchoredPosition().y; },
      [p = &rect](float v) { p->SetAnchoredPosition(Vec2(p->anchoredPosition().x, v)); }, y, duration);
}

Tween UiTweens::SizeDelta(RectTransform& rect, Vec2 size, float duration) {
  return Tweens::To<Vec2>(
      &rect.gameObject(), [p = &rect]() { return p->sizeDelta; }, [p = &rect](const Vec2& v) { p->sizeDelta = v; },
      size, duration);
}

// UiSystem::LayoutCanvas sets the scale of a canvas's own object at each layout, so a scale tween
// lasts only on elements below the canvas.
Tween UiTweens::Scale(RectTransform& rect, float uniform, float duration) {
  return Tweens::Scale(rect.transform(), uniform, duration);
}

Tween UiTweens::ScaleFrom(RectTransform& rect, float uniform, float duration) {
  return Tweens::ScaleFrom(rect.transform(), uniform, duration);
}

// The fill follows when UiSystem::LayoutChildren next calls ApplyToFill on the slider.
Tween UiTweens::Value(Slider& slider, float value, float duration) {
  return Tweens::To<float>(
      &slider, [p = &slider]() { return p->value(); }, [p = &slider](float v) { p->SetValue(v); }, value, duration);
}

}  // namespace ff

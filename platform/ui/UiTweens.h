// Tweens of interface elements: colour and alpha fades of images, text labels and world labels,
// integer counters on labels, anchored-position moves and scales of rectangles, slider values.
// Fades and counters belong to the component (killing a label's fade leaves its motion alone);
// moves and scales belong to the element's scene object, like every Transform tween.
#pragma once

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace ff {

class Image;
class RectTransform;
class Slider;
class Text;
class WorldLabel;

class UiTweens {
 public:
  static Tween Fade(Image& image, float alpha, float duration);
  static Tween Fade(Text& text, float alpha, float duration);
  static Tween Fade(WorldLabel& label, float alpha, float duration);
  static Tween ColorTo(Image& image, const Color& color, float duration);
  static Tween ColorTo(Text& text, const Color& color, float duration);
  static Tween ColorTo(WorldLabel& label, const Color& color, float duration);

  // Whole numbers from `from` to `to` written into the label, with or without "," separators.
  static Tween Counter(Text& text, int from, int to, float duration, bool thousandsSeparator = false);

  static Tween AnchorPos(RectTransform& rect, Vec2 position, float duration);
  static Tween AnchorPosX(RectTransform& rect, float x, float duration);
  static Tween AnchorPosY(RectTransform& rect, float y, float duration);
  static Tween SizeDelta(RectTransform& rect, Vec2 size, float duration);
  static Tween Scale(RectTransform& rect, float uniform, float duration);
  // Sets the scale now and tweens back to the scale it had (the "pop").
  static Tween ScaleFrom(RectTransform& rect, float uniform, float duration);

  static Tween Value(Slider& slider, float value, float duration);
};

}  // namespace ff

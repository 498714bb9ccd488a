// The tweening library's front door: builders for transforms, for any value reached through a getter
// and a setter (the hook that materials, images, text labels and audio volume wrap), integer counters
// for text, sequences, and control by target or id. Everything goes to the current engine's
// TweenManager, created on first use.
//
// A transform's tweens are filed under its scene object: Kill(transform) and Kill(object) find the
// same tweens. A tween of a component (an image, a text label, an audio source) is filed under that
// component, so killing a label's colour fades leaves the motion of its transform alone.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/tween/NumberText.h"
#include "platform/tween/RotateMode.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/TweenValue.h"

namespace ff {

class Object;
class Transform;

class Tweens {
 public:
  static TweenManager& Manager();

  // --- any value: T is float, int, Vec2, Vec3, Color or Quat; `get` returns it, `set` takes it.
  // `target` is what the tween belongs to (null for nothing); the getter and setter are only called
  // while it is alive.
  template <class T, class Get, class Set>
  static Tween To(Object* target, Get get, Set set, const T& endValue, float duration) {
    return Manager().To(target, TweenValue::KindOf<T>(), Reader<T>(std::move(get)), Writer<T>(std::move(set)),
                        TweenValue::Of(endValue), duration);
  }
  template <class T, class Get, class Set>
  static Tween FromTo(Object* target, Get get, Set set, const T& startValue, const T& endValue, float duration) {
    return Manager().FromTo(target, TweenValue::KindOf<T>(), Reader<T>(std::move(get)), Writer<T>(std::move(set)),
                            TweenValue::Of(startValue), TweenValue::Of(endValue), duration);
  }
  // Sets `fromValue` now and tweens back to the value the target had.
  template <class T, class Get, class Set>
  static Tween From(Object* target, Get get, Set set, const T& fromValue, float duration) {
    return Manager().From(target, TweenValue::KindOf<T>(), Reader<T>(std::move(get)), Writer<T>(std::move(set)),
                          TweenValue::Of(fromValue), duration);
  }
  // The alpha of anything with a colour; the other channels are read live, so a colour tween of
  // the same thing keeps working alongside.
  template <class GetColor, class SetColor>
  static Tween Fade(Object* target, GetColor getColor, SetColor setColor, float endAlpha, float duration) {
    return To<float>(
        target, [getColor]() { return static_cast<Color>(getColor()).a; },
        [getColor, setColor](float a) { setColor(static_cast<Color>(getColor()).WithAlpha(a)); }, endAlpha,
        duration);
  }

  // A count from `from` to `to` shown as text: whole numbers, halves rounded to even, with or without
  // "," thousands separators. The first text is written when the tween starts (after any delay).
  // `setText` takes a const std::string&. It is kept as given rather than as a std::function, so a
  // small one (a label's pointer) leaves the tween's setter within std::function's room: a counter
  // made in the middle of play then costs no allocation.
  template <class SetText>
  static Tween Counter(Object* target, SetText setText, int from, int to, float duration, bool thousandsSeparator) {
    // The count lives in the tween, not in the label: the getter is never asked because the start is given.
    return FromTo<int>(
        target, [from]() { return from; },
        [setText = std::move(setText), thousandsSeparator](int v) {
          setText(NumberText::Format(v, thousandsSeparator));
        },
        from, to, duration);
  }

  // --- transforms
  static Tween Move(Transform& transform, const Vec3& position, float duration);
  static Tween MoveX(Transform& transform, float x, float duration);
  static Tween MoveY(Transform& transform, float y, float duration);
  static Tween MoveZ(Transform& transform, float z, float duration);
  static Tween MoveLocal(Transform& transform, const Vec3& localPosition, float duration);
  static Tween MoveLocalX(Transform& transform, float x, float duration);
  static Tween MoveLocalY(Transform& transform, float y, float duration);
  static Tween MoveLocalZ(Transform& transform, float z, float duration);
  static Tween Scale(Transform& transform, float uniform, float duration);
  static Tween Scale(Transform& transform, const Vec3& localScale, float duration);
  static Tween ScaleX(Transform& transform, float x, float duration);
  static Tween ScaleY(Transform& transform, float y, float duration);
  static Tween ScaleZ(Transform& transform, float z, float duration);
  // Sets the scale to `uniform` now and tweens back to the scale it had (the "pop").
  static Tween ScaleFrom(Transform& transform, float uniform, float duration);
  static Tween ScaleFrom(Transform& transform, const Vec3& localScale, float duration);
  // World rotation to Euler angles in degrees.
  static Tween Rotate(Transform& transform, const Vec3& eulerDegrees, float duration,
                      RotateMode mode = RotateMode::Shortest);
  static Tween RotateLocal(Transform& transform, const Vec3& eulerDegrees, float duration,
                           RotateMode mode = RotateMode::Shortest);

  // --- sequences
  static Sequence NewSequence();

  // --- control; each returns how many tweens it reached.
  static int Kill(const Object& target, bool complete = false);
  static int Kill(const Transform& target, bool complete = false);
  static int Kill(std::string_view id, bool complete = false);
  static int Complete(const Object& target);
  static int Complete(const Transform& target);
  static int Complete(std::string_view id);
  static int Restart(const Object& target, bool includeDelay = true);
  static int Restart(const Transform& target, bool includeDelay = true);
  static int Restart(std::string_view id, bool includeDelay = true);
  static bool IsTweening(const Object& target);

 private:
  template <class T, class Get>
  static TweenManager::Getter Reader(Get get) {
    return [get = std::move(get)]() { return TweenValue::Of(static_cast<T>(get())); };
  }
  template <class T, class Set>
  static TweenManager::Setter Writer(Set set) {
    return [set = std::move(set)](const TweenValue& v) { set(v.template As<T>()); };
  }
};

}  // namespace ff

// Builders for transforms and counters, and control by target or id, on the current engine.
#include "platform/tween/Tweens.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace ff {

// Turns each transform request into a target object, a getter, a setter, an end value and a
// duration, and hands them through To or From to the TweenManager of the current engine. The
// single-axis builders share two templates that change one component and keep the others. Control
// calls and new sequences go straight to the same manager. The engine is looked up again on each
// call, so a call acts on whichever engine is current at that moment.
TweenManager& Tweens::Manager() { return Engine::Current().Service<TweenManager>(); }

// Transforms are not objects of their own: their tweens belong to the scene object. The getters and
// setters may keep the raw transform because the manager calls them only while that object lives.

Tween Tweens::Move(Transform& t, const Vec3& position, float duration) {
  return To<Vec3>(
      &t.gameObject(), [tr = &t]() { return tr->position(); }, [tr = &t](const Vec3& v) { tr->SetPosition(v); },
      position, duration);
}

namespace {
// The setter reads the whole vector, replaces one component and writes it back. The other two axes
// come from the transform at that moment, not from when the tween was made, so MoveX and MoveY can
// run together on one transform. With the position at (1, 2, 3), MoveX writing 5 stores (5, 2, 3).
// Axis is a template argument, so each lambda captures nothing but the transform pointer.
template <int Axis>
Tween MoveAxis(Transform& t, float value, float duration, bool local) {
  // Getter and setter must use the same space. Under an unturned, unscaled parent at x = 10, local
  // x = 2 is world x = 12, so mixing the two would make the object jump on the first write.
  if (local) {
    return Tweens::To<float>(
        &t.gameObject(), [tr = &t]() { return tr->localPosition()[Axis]; },
        [tr = &t](float v) {
          Vec3 p = tr->localPosition();
          p[Axis] = v;
          tr->SetLocalPosition(p);
        },
        value, duration);
  }
  return Tweens::To<float>(
      &t.gameObject(), [tr = &t]() { return tr->position()[Axis]; },
      [tr = &t](float v) {
        // Read on every write. A copy captured when the tween was built would undo whatever else
        // moved the object meanwhile.
        Vec3 p = tr->position();
        p[Axis] = v;
        tr->SetPosition(p);
      },
      value, duration);
}

// Works like MoveAxis, but on the local scale alone, so ScaleX and ScaleY can overlap without
// overwriting each other. A whole-vector Scale running at the same time writes all three axes and
// would compete with it.
template <int Axis>
Tween ScaleAxis(Transform& t, float value, float duration) {
  return Tweens::To<float>(
      &t.gameObject(), [tr = &t]() { return tr->localScale()[Axis]; },
      [tr = &t](float v) {
        Vec3 s = tr->localScale();
        s[Axis] = v;
        tr->SetLocalScale(s);
      },
      value, duration);
}
}  // namespace

Tween Tweens::MoveX(Transform& t, float x, float duration) { return MoveAxis<0>(t, x, duration, false); }
Tween Tweens::MoveY(Transform& t, float y, float duration) { return MoveAxis<1>(t, y, duration, false); }
Tween Tweens::MoveZ(Transform& t, float z, float duration) { return MoveAxis<2>(t, z, duration, false); }

Tween Tweens::MoveLocal(Transform& t, const Vec3& localPosition, float duration) {
  return To<Vec3>(
      &t.gameObject(), [tr = &t]() { return tr->localPosition(); },
      [tr = &t](const Vec3& v) { tr->SetLocalPosition(v); }, localPosition, duration);
}

Tween Tweens::MoveLocalX(Transform& t, float x, float duration) { return MoveAxis<0>(t, x, duration, true); }
Tween Tweens::MoveLocalY(Transform& t, float y, float duration) { return MoveAxis<1>(t, y, duration, true); }
Tween Tweens::MoveLocalZ(Transform& t, float z, float duration) { return MoveAxis<2>(t, z, duration, true); }

// The number is spread over the three axes, so an object scaled (1, 2, 1) ends at equal scale on
// each axis, not at a multiple of its old proportions.
Tween Tweens::Scale(Transform& t, float uniform, float duration) { return Scale(t, Vec3(uniform), duration); }

Tween Tweens::Scale(Transform& t, const Vec3& localScale, float duration) {
  return To<Vec3>(
      &t.gameObject(), [tr = &t]() { return tr->localScale(); }, [tr = &t](const Vec3& v) { tr->SetLocalScale(v); },
      localScale, duration);
}

Tween Tweens::ScaleX(Transform& t, float x, float duration) { return ScaleAxis<0>(t, x, duration); }
Tween Tweens::ScaleY(Transform& t, float y, float duration) { return ScaleAxis<1>(t, y, duration); }
Tween Tweens::ScaleZ(Transform& t, float z, float duration) { return ScaleAxis<2>(t, z, duration); }

Tween Tweens::ScaleFrom(Transform& t, float uniform, float duration) { return ScaleFrom(t, Vec3(uniform), duration); }

// The vector given here is the start; the end is the scale the transform has at the time of the
// call. From scale 1, ScaleFrom 0 runs from 0 to 1. Called again while the scale is passing 0.4,
// it would settle at 0.4, so finish or complete a running scale tween first.
Tween Tweens::ScaleFrom(Transform& t, const Vec3& localScale, float duration) {
  return From<Vec3>(
      &t.gameObject(), [tr = &t]() { return tr->localScale(); }, [tr = &t](const Vec3& v) { tr->SetLocalScale(v); },
      localScale, duration);
}

// The mode decides which type is animated. Beyond360 keeps the angles as a Vec3, so an end of 720
// degrees about z stays 720 and whole turns survive. The other path converts the angles to a
// quaternion, where 720 degrees is the same orientation as 0 and the extra turns are gone.
Tween Tweens::Rotate(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  if (mode == RotateMode::Beyond360) {
    return To<Vec3>(
        &t.gameObject(), [tr = &t]() { return tr->eulerAngles(); },
        [tr = &t](const Vec3& v) { tr->SetEulerAngles(v); }, euler, duration);
  }
  return To<Quat>(
      &t.gameObject(), [tr = &t]() { return tr->rotation(); }, [tr = &t](const Quat& q) { tr->SetRotation(q); },
      Rotation::Euler(euler), duration);
}

// Same choice as Rotate, but reading and writing the rotation relative to the parent, so the
// element still follows a parent that turns during the tween.
Tween Tweens::RotateLocal(Transform& t, const Vec3& euler, float duration, RotateMode mode) {
  if (mode == RotateMode::Beyond360) {
    return To<Vec3>(
        &t.gameObject(), [tr = &t]() { return tr->localEulerAngles(); },
        [tr = &t](const Vec3& v) { tr->SetLocalEulerAngles(v); }, euler, duration);
  }
  return To<Quat>(
      &t.gameObject(), [tr = &t]() { return tr->localRotation(); },
      [tr = &t](const Quat& q) { tr->SetLocalRotation(q); }, Rotation::Euler(euler), duration);
}

Sequence Tweens::NewSequence() { return Manager().CreateSequence(); }

// The flags and the returned counts pass through unchanged. Transform overloads forward the
// transform itself and leave finding its scene object to the manager.
int Tweens::Kill(const Object& target, bool complete) { return Manager().Kill(target, complete); }
int Tweens::Kill(const Transform& target, bool complete) { return Manager().Kill(target, complete); }
int Tweens::Kill(std::string_view id, bool complete) { return Manager().Kill(id, complete); }
int Tweens::Complete(const Object& target) { return Manager().Complete(target); }
int Tweens::Complete(const Transform& target) { return Manager().Complete(target); }
int Tweens::Complete(std::string_view id) { return Manager().Complete(id); }
int Tweens::Restart(const Object& target, bool includeDelay) { return Manager().Restart(target, includeDelay); }
int Tweens::Restart(const Transform& target, bool includeDelay) { return Manager().Restart(target, includeDelay); }
int Tweens::Restart(std::string_view id, bool includeDelay) { return Manager().Restart(id, includeDelay); }
// Takes an object only; for a transform, pass its gameObject(), which is what the builders above
// file its tweens under.
bool Tweens::IsTweening(const Object& target) { return Manager().IsTweening(target); }

}  // namespace ff

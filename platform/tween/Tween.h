// A handle to a running tween or sequence. It is only an id: copying it is cheap, and once the tween
// has finished, been killed or lost its target, the handle reads as inactive and every setter on it
// does nothing, so chaining on a builder whose target was already gone is harmless.
#pragma once

#include <functional>
#include <string>

#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/TweenAction.h"
#include "platform/tween/TweenId.h"

namespace ff {

class Object;
class TweenManager;

class Tween {
 public:
  Tween() = default;
  Tween(TweenManager* manager, TweenId id) : manager_(manager), id_(id) {}

  TweenId Id() const { return id_; }
  TweenManager* Manager() const { return manager_; }
  // Exists: not finished, not killed, target not destroyed.
  bool IsActive() const;
  // Active and not paused (waiting out a delay counts as playing).
  bool IsPlaying() const;
  explicit operator bool() const { return IsActive(); }

  // --- settings (before the tween is put into a sequence for the timing ones)
  Tween& SetEase(Ease ease);
  Tween& SetDelay(float seconds);
  // count cycles; -1 loops for ever. The default is one cycle.
  Tween& SetLoops(int count, LoopType type = LoopType::Restart);
  Tween& SetId(std::string id);
  // The object that Kill / Complete / Restart by target find this tween under. The builders set it;
  // a destroyed target ends the tween silently.
  Tween& SetTarget(Object& target);
  // Advance with real time, unaffected by the time scale.
  Tween& SetIgnoreTimeScale(bool ignore = true);
  // Runs once, when the last cycle ends or when the tween is completed by hand; never on a kill.
  Tween& OnComplete(TweenAction action);

  // --- control
  // Stops without completing: no completion action, the value stays where it is. With
  // `complete`, the same as Complete().
  void Kill(bool complete = false);
  // Jumps to the end (of the current cycle for endless loops), applies it and runs the completion.
  void Complete();
  // Back to the start value and the first cycle; with `includeDelay` the delay is waited out again.
  void Restart(bool includeDelay = true);
  void Pause();
  void Play();

  // Length of one cycle in seconds (without the delay).
  float Duration() const;

 protected:
  TweenManager* manager_ = nullptr;
  TweenId id_{};
};

}  // namespace ff

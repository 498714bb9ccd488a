// The tween handle: every call resolves the id first, so a finished tween's handle is inert.
#include "platform/tween/Tween.h"

#include "platform/core/Expect.h"
#include "platform/tween/TweenManager.h"

namespace ff {

// Looks up the manager's record by id_ on each call and reads or changes the tween there, so
// copies of a handle act on the same tween. Setters go through Resolve and return *this even when
// nothing was found, which keeps chains valid. Kill, Restart, Pause and Play go through
// Controllable instead and do nothing when it returns null.
bool Tween::IsActive() const { return manager_ != nullptr && manager_->Resolve(id_) != nullptr; }

bool Tween::IsPlaying() const {
  if (manager_ == nullptr) return false;
  const TweenManager::Record* r = manager_->Resolve(id_);
  // An active tween can still count as not playing: it may be paused, or its target may be gone.
  return r != nullptr && !r->paused && TweenManager::TargetAlive(*r);
}

Tween& Tween::SetEase(Ease ease) {
  if (manager_ != nullptr) {
    if (auto* r = manager_->Resolve(id_)) r->ease = ease;
  }
  return *this;
}

Tween& Tween::SetDelay(float seconds) {
  if (manager_ != nullptr) {
    if (auto* r = manager_->Resolve(id_)) {
      Expect(!r->nested, "Tween::SetDelay: the tween is in a sequence already; set its delay before adding it");
      // A negative delay, or NaN, fails the comparison and becomes 0.
      r->delay = seconds > 0.0f ? seconds : 0.0f;
      // The new delay is judged against the time already waited: after 0.5 s, a delay of 0.3 is
      // over at once, while a delay of 2 leaves 1.5 s to wait.
      r->delayDone = r->delayElapsed >= r->delay;
    }
  }
  return *this;
}

Tween& Tween::SetLoops(int count, LoopType type) {
  if (manager_ != nullptr) {
    if (auto* r = manager_->Resolve(id_)) {
      Expect(!r->nested, "Tween::SetLoops: the tween is in a sequence already; set its loops before adding it");
      // Any negative count is stored as -1 and zero as a single run: -3 becomes -1, 0 becomes 1, 4
      // stays 4.
      r->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
      r->loopType = type;
    }
  }
  return *this;
}

Tween& Tween::SetId(std::string id) {
  if (manager_ != nullptr) {
    if (auto* r = manager_->Resolve(id_)) r->id = std::move(id);
  }
  return *this;
}

Tween& Tween::SetTarget(Object& target) {
  if (manager_ != nullptr) {
    if (auto* r = manager_->Resolve(id_)) {
      r->hasTarget = true;
      r->target = Ref<Object>(&target);
    }
  }
  return *this;
}

Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  if (manager_ != nullptr) {
    if (auto* r = manager_->Resolve(id_)) r->realTime = ignore;
  }
  return *this;
}

Tween& Tween::OnComplete(TweenAction action) {
  if (manager_ != nullptr) {
    if (auto* r = manager_->Resolve(id_)) r->onComplete = std::move(action);
  }
  return *this;
}

void Tween::Kill(bool complete) {
  if (manager_ == nullptr) return;
  if (auto* r = manager_->Controllable(id_)) manager_->DoKill(*r, complete);
}

void Tween::Complete() { Kill(true); }

void Tween::Restart(bool includeDelay) {
  if (manager_ == nullptr) return;
  if (auto* r = manager_->Controllable(id_)) manager_->DoRestart(*r, includeDelay);
}

void Tween::Pause() {
  if (manager_ == nullptr) return;
  if (auto* r = manager_->Controllable(id_)) r->paused = true;
}

void Tween::Play() {
  if (manager_ == nullptr) return;
  if (auto* r = manager_->Controllable(id_)) r->paused = false;
}

float Tween::Duration() const {
  if (manager_ == nullptr) return 0.0f;
  const auto* r = manager_->Resolve(id_);
  // Zero is also the answer for a handle that no longer resolves; IsActive tells that apart from a
  // tween of zero length.
  return r != nullptr ? static_cast<float>(r->duration) : 0.0f;
}

}  // namespace ff

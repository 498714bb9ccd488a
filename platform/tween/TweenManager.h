// The engine service that owns and advances every tween, once per frame after timed invocations and
// waiting routines. Tweens use game time unless told to ignore the time scale.
//
// Rules that callers rely on:
// - Tweens advance in creation order, so of two tweens writing the same value in one frame the
//   newer one wins.
// - A tween created during an update (from a completion action) first advances in the next frame.
// - A tween's target is held by reference: once it is destroyed the tween ends silently, without its
//   completion action and without touching the target. For a sequence, touching any destroyed
//   target of the tweens in it ends the whole sequence the same way.
// - A "to" tween reads its start value when it starts (after its delay); a "from" tween sets its
//   start value at once. Restart goes back to the values read then.
// - Kill, Complete and Restart by target or id see only top-level tweens and sequences, not the
//   tweens inside a sequence. Completion actions may create, kill, complete or restart any tween.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/Ref.h"
#include "platform/core/SlotPool.h"
#include "platform/tween/Ease.h"
#include "platform/tween/LoopType.h"
#include "platform/tween/Sequence.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenAction.h"
#include "platform/tween/TweenId.h"
#include "platform/tween/TweenValue.h"

namespace ff {

class Object;
class Transform;

class TweenManager final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterRoutines, SystemPriority::Tweens}; }
  using Getter = std::function<TweenValue()>;
  using Setter = std::function<void(const TweenValue&)>;

  TweenManager();
  ~TweenManager() override = default;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  void AfterRoutines(float deltaTime, float realDelta) override { Update(deltaTime, realDelta); }
  // One advance of every running tween: game-time tweens by `deltaTime`, the others by `realDelta`.
  void Update(float deltaTime, float realDelta);

  // --- creation. `target` may be null for a tween that belongs to nothing; a target that is not (or
  // no longer) a live scene object or component gives an inactive handle and no tween.
  // From the value at the start to `end`.
  Tween To(Object* target, TweenKind kind, Getter get, Setter set, const TweenValue& end, float duration);
  // From `start` (applied when the tween starts) to `end`.
  Tween FromTo(Object* target, TweenKind kind, Getter get, Setter set, const TweenValue& start,
               const TweenValue& end, float duration);
  // From `from`, which is applied at once, back to the value the target has now.
  Tween From(Object* target, TweenKind kind, Getter get, Setter set, const TweenValue& from, float duration);
  Sequence CreateSequence();

  // --- control by target or id; each returns how many tweens it reached.
  int Kill(const Object& target, bool complete = false);
  int Kill(const Transform& target, bool complete = false);
  int Kill(std::string_view id, bool complete = false);
  int Complete(const Object& target);
  int Complete(const Transform& target);
  int Complete(std::string_view id);
  int Restart(const Object& target, bool includeDelay = true);
  int Restart(const Transform& target, bool includeDelay = true);
  int Restart(std::string_view id, bool includeDelay = true);
  int KillAll(bool complete = false);

  // Top-level tweens and sequences that are still active.
  int ActiveCount() const;
  bool IsTweening(const Object& target) const;

 private:
  friend class Tween;
  friend class Sequence;

  struct Child {
    std::uint32_t slot = 0;
    double start = 0.0;  // where its span begins on the sequence's timeline (its own delay included)
    double end = 0.0;
  };

  struct Record {
    std::uint32_t slot = 0;  // its index in records_ (the generation is kept there)
    bool alive = false;
    bool released = false;  // back on the free list: a second release would hand the slot out twice
    bool nested = false;
    bool isSequence = false;
    bool isCallback = false;  // a callback placed on a sequence's timeline
    TweenKind kind = TweenKind::Float;
    TweenValue start, end;
    bool captured = false;    // start value known
    bool startGiven = false;  // FromTo: the start was given, not read
    Getter get;
    Setter set;
    bool hasTarget = false;
    Ref<Object> target;
    std::string id;
    Ease ease = Ease::OutQuad;
    double duration = 0.0;
    double delay = 0.0;
    int loops = 1;
    LoopType loopType = LoopType::Restart;
    bool realTime = false;
    bool paused = false;
    bool delayDone = false;
    double delayElapsed = 0.0;
    bool begun = false;   // has been advanced at least once (its layout is fixed from then on)
    int loopIndex = 0;
    double local = -1.0;  // time into the current cycle; below 0 before the cycle has begun
    TweenAction onComplete;
    std::vector<Child> children;
    double lastAppendStart = 0.0;
    int busy = 0;               // its own step is running
    bool pendingComplete = false;
    bool pendingRestart = false;
    bool pendingRestartDelay = true;
  };

  enum class Placement { Append, Join, Insert };
  void Place(TweenId sequence, TweenId tween, Placement where, double time);
  void PlaceInterval(TweenId sequence, double seconds);
  void PlaceCallback(TweenId sequence, TweenAction action, bool append, double time);
  Record* Editable(TweenId sequence) const;

  Record* Resolve(TweenId id) const;
  // Resolve for the handle's control calls, which a tween inside a sequence does not take.
  Record* Controllable(TweenId id) const;
  TweenId NewRecord();
  static std::unique_ptr<Record> MadeAhead();
  void KeepRoom();
  Tween Make(Object* target, TweenKind kind, Getter get, Setter set, float duration);
  static bool TargetAlive(const Record& r) { return !r.hasTarget || r.target.Get() != nullptr; }
  bool Matches(const Record& r, const Object& target) const;
  // A kept list of ids, borrowed for the length of one control call.
  class IdList {
   public:
    explicit IdList(const TweenManager& m);
    ~IdList();
    IdList(const IdList&) = delete;
    IdList& operator=(const IdList&) = delete;
    std::vector<TweenId>& ids() { return *ids_; }

   private:
    const TweenManager& manager_;
    std::vector<TweenId>* ids_;
  };
  template <class Pred>
  void Collect(IdList& list, Pred pred) const;

  void Advance(Record& r, double dt);
  void Sweep(Record& r, double from, double to);
  void ApplySingle(Record& r, int loopIndex, double local);
  void ApplyNested(Record& child, double time);
  bool Capture(Record& r);
  void Finish(Record& r);
  void DoComplete(Record& r);
  void DoRestart(Record& r, bool includeDelay);
  void DoKill(Record& r, bool complete);
  void RunPending(Record& r);
  void Free(Record& r);
  void Compact();

  SlotPool<std::unique_ptr<Record>> records_;  // index 0 is null
  std::vector<std::uint32_t> active_;  // top-level records in creation order (dead ones until compaction)
  mutable std::vector<std::unique_ptr<std::vector<TweenId>>> idLists_;
  mutable std::size_t idDepth_ = 0;
  bool updating_ = false;
  bool needsCompact_ = false;
};

}  // namespace ff

// Storage, advance and control of tweens and sequences.
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/Expect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/NumberText.h"

namespace ff {

namespace {

int ComponentCount(TweenKind kind) {
  switch (kind) {
    case TweenKind::Float:
    case TweenKind::Int: return 1;
    case TweenKind::Vector2: return 2;
    case TweenKind::Vector3: return 3;
    case TweenKind::Color:
    case TweenKind::Rotation: return 4;
  }
  return 1;
}

// Keeps a record marked as running its own step, so that a completion action that completes or
// restarts that same record is deferred until the step is over instead of re-entering it.
class BusyScope {
 public:
  explicit BusyScope(int& busy) : busy_(busy) { ++busy_; }
  ~BusyScope() { --busy_; }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  int& busy_;
};

}  // namespace

// --- storage ------------------------------------------------------------------------------------

TweenManager::Record* TweenManager::Resolve(TweenId id) const {
  if (!records_.Matches(id.index, id.generation)) return nullptr;
  Record* r = records_[id.index].get();
  return r->alive ? r : nullptr;
}

TweenManager::Record* TweenManager::Controllable(TweenId id) const {
  Record* r = Resolve(id);
  if (r != nullptr) Expect(!r->nested, "Tween: a tween inside a sequence is controlled through the sequence");
  return r;
}

TweenManager::TweenManager() {
  // Records made ahead, so the tweens of play (a fade, a flash, a flight of coin icons) take their
  // records and a sequence's item list from the free list rather than the heap. A race keeps up to
  // about 70 alive at once (a landing stacks up fades of the flying sound), so twice that. Index 1
  // goes first.
  constexpr std::uint32_t Ahead = 128;
  records_.Reserve(Ahead + 1);
  for (std::uint32_t i = 0; i < Ahead; ++i) {
    const std::uint32_t index = records_.Grow();
    records_[index] = MadeAhead();
    records_[index]->slot = index;
    records_[index]->released = true;
  }
  // Id lists for control calls nested this deep inside completion actions, made now as well.
  constexpr std::size_t NestingAhead = 4;
  idLists_.reserve(8);
  for (std::size_t i = 0; i < NestingAhead; ++i) idLists_.push_back(std::make_unique<std::vector<TweenId>>());
  KeepRoom();
  for (std::uint32_t i = Ahead; i >= 1; --i) records_.Recycle(i);
}

std::unique_ptr<TweenManager::Record> TweenManager::MadeAhead() {
  auto r = std::make_unique<Record>();
  r->children.reserve(4);  // the game's sequences have two or three items
  return r;
}

void TweenManager::KeepRoom() {
  // Every list that holds at most one entry per slot gets room for as many as the slot table has,
  // so the only frames that grow them are the ones that add a slot. Id lists lent to a control call
  // that is running now are being walked: they catch up when they are handed back.
  const std::size_t room = records_.capacity();
  records_.KeepFreeRoom();
  active_.reserve(room);
  for (std::size_t i = idDepth_; i < idLists_.size(); ++i) idLists_[i]->reserve(room);
}

TweenId TweenManager::NewRecord() {
  const std::size_t room = records_.capacity();
  const std::uint32_t index = records_.Acquire();
  if (!records_[index]) {
    records_[index] = MadeAhead();
    records_[index]->slot = index;
  }
  if (records_.capacity() != room) KeepRoom();
  Record& r = *records_[index];
  r.alive = true;
  r.released = false;
  return TweenId{index, records_.generation(index)};
}

void TweenManager::Free(Record& r) {
  if (!r.alive) return;
  r.alive = false;
  records_.Retire(r.slot);
  for (const Child& c : r.children) Free(*records_[c.slot]);
  needsCompact_ = true;
}

void TweenManager::Compact() {
  if (!needsCompact_) return;
  needsCompact_ = false;
  auto release = [this](std::uint32_t index) {
    Record& r = *records_[index];
    // A sequence killed before the first compaction after it was made still has its items listed
    // here as well: they are released with it and skipped when the walk reaches them.
    if (r.released) return;
    // The slot's list of items keeps its room for the next sequence that takes the slot.
    std::vector<Child> children = std::move(r.children);
    children.clear();
    r = Record{};
    r.children = std::move(children);
    r.slot = index;
    r.released = true;
    records_.Recycle(index);
  };
  std::size_t kept = 0;
  for (std::size_t i = 0; i < active_.size(); ++i) {
    const std::uint32_t index = active_[i];
    Record& r = *records_[index];
    if (r.nested) {
      // Owned by its sequence from now on; a dead one is released together with the sequence.
      continue;
    }
    if (!r.alive) {
      for (const Child& c : r.children) release(c.slot);
      release(index);
      continue;
    }
    active_[kept++] = index;
  }
  active_.resize(kept);
}

// --- creation -----------------------------------------------------------------------------------

Tween TweenManager::Make(Object* target, TweenKind kind, Getter get, Setter set, float duration) {
  Ref<Object> ref(target);
  if (target != nullptr && ref.IsNull()) return Tween();
  const TweenId id = NewRecord();
  Record& r = *records_[id.index];
  r.kind = kind;
  r.get = std::move(get);
  r.set = std::move(set);
  r.hasTarget = target != nullptr;
  r.target = ref;
  r.duration = std::max(0.0f, duration);
  active_.push_back(id.index);
  return Tween(this, id);
}

Tween TweenManager::To(Object* target, TweenKind kind, Getter get, Setter set, const TweenValue& end,
                       float duration) {
  Tween t = Make(target, kind, std::move(get), std::move(set), duration);
  if (Record* r = Resolve(t.Id())) r->end = end;
  return t;
}

Tween TweenManager::FromTo(Object* target, TweenKind kind, Getter get, Setter set, const TweenValue& start,
                           const TweenValue& end, float duration) {
  Tween t = Make(target, kind, std::move(get), std::move(set), duration);
  if (Record* r = Resolve(t.Id())) {
    r->start = start;
    r->end = end;
    r->captured = true;
    r->startGiven = true;
  }
  return t;
}

Tween TweenManager::From(Object* target, TweenKind kind, Getter get, Setter set, const TweenValue& from,
                         float duration) {
  Tween t = Make(target, kind, std::move(get), std::move(set), duration);
  if (Record* r = Resolve(t.Id())) {
    BusyScope busy(r->busy);
    r->end = r->get();
    r->start = from;
    r->captured = true;
    r->startGiven = true;
    ApplySingle(*r, 0, 0.0);
  }
  return t;
}

Sequence TweenManager::CreateSequence() {
  const TweenId id = NewRecord();
  Record& r = *records_[id.index];
  r.isSequence = true;
  r.ease = Ease::Linear;
  active_.push_back(id.index);
  return Sequence(this, id);
}

// --- sequences ----------------------------------------------------------------------------------

TweenManager::Record* TweenManager::Editable(TweenId sequence) const {
  Record* s = Resolve(sequence);
  if (s == nullptr) return nullptr;
  Expect(s->isSequence, "Sequence: the handle is not a sequence");
  Expect(!s->begun, "Sequence: add items in the frame the sequence is made, before it starts to play");
  return s;
}

void TweenManager::Place(TweenId sequence, TweenId tween, Placement where, double time) {
  Record* s = Editable(sequence);
  Record* c = Resolve(tween);
  // A tween whose target was already gone was never made; the sequence simply goes without it.
  if (s == nullptr || c == nullptr) return;
  Expect(c != s && !c->isSequence, "Sequence: sequences cannot be nested");
  Expect(!c->nested, "Sequence: the tween is in a sequence already");
  Expect(!c->begun, "Sequence: the tween has started playing on its own already");
  Expect(c->loops >= 0, "Sequence: a tween in a sequence needs a finite number of loops");
  double at = time < 0.0 ? 0.0 : time;
  if (where == Placement::Append) at = s->duration;
  if (where == Placement::Join) at = s->lastAppendStart;
  const double start = at + c->delay;
  const double end = start + c->duration * c->loops;
  s->children.push_back(Child{tween.index, start, end});
  if (where == Placement::Append) s->lastAppendStart = at;
  s->duration = std::max(s->duration, end);
  c->nested = true;
  needsCompact_ = true;
}

void TweenManager::PlaceInterval(TweenId sequence, double seconds) {
  Record* s = Editable(sequence);
  if (s == nullptr) return;
  s->lastAppendStart = s->duration;
  s->duration += std::max(0.0, seconds);
}

void TweenManager::PlaceCallback(TweenId sequence, TweenAction action, bool append, double time) {
  Record* s = Editable(sequence);
  if (s == nullptr) return;
  const TweenId id = NewRecord();
  Record& c = *records_[id.index];
  c.isCallback = true;
  c.nested = true;
  c.onComplete = std::move(action);
  const double at = append ? s->duration : std::max(0.0, time);
  s->children.push_back(Child{id.index, at, at});
  s->duration = std::max(s->duration, at);
}

// --- advancing ----------------------------------------------------------------------------------

void TweenManager::Update(float deltaTime, float realDelta) {
  updating_ = true;
  // Tweens created by completion actions during this pass wait for the next frame.
  const std::size_t count = active_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Record& r = *records_[active_[i]];
    if (!r.alive || r.nested) continue;
    Advance(r, static_cast<double>(r.realTime ? realDelta : deltaTime));
  }
  updating_ = false;
  Compact();
}

bool TweenManager::Capture(Record& r) {
  if (r.isSequence || r.captured) return true;
  r.start = r.get();
  r.captured = true;
  return r.alive;
}

void TweenManager::Advance(Record& r, double dt) {
  if (!r.alive || r.paused) return;
  if (!TargetAlive(r)) {
    Free(r);
    return;
  }
  {
    BusyScope busy(r.busy);
    r.begun = true;
    if (!r.delayDone) {
      r.delayElapsed += dt;
      if (r.delayElapsed < r.delay) return;
      dt = r.delayElapsed - r.delay;
      r.delayDone = true;
    }
    if (!Capture(r)) return;
    if (r.duration <= 0.0) {
      if (r.loops > 0) r.loopIndex = r.loops - 1;
      Sweep(r, r.local, 0.0);
    } else {
      double remaining = dt;
      for (;;) {
        const double at = std::max(r.local, 0.0);
        const double room = r.duration - at;
        if (remaining < room) {
          const double to = at + remaining;
          Sweep(r, r.local, to);
          if (r.alive) r.local = to;
          break;
        }
        Sweep(r, r.local, r.duration);
        if (!r.alive) break;
        remaining -= room;
        if (r.loops >= 0 && r.loopIndex + 1 >= r.loops) {
          r.local = r.duration;
          break;
        }
        ++r.loopIndex;
        r.local = -1.0;
        if (remaining <= 0.0) break;
      }
    }
  }
  if (!r.alive) return;
  const bool ended =
      r.duration <= 0.0 || (r.loops >= 0 && r.loopIndex + 1 >= r.loops && r.local >= r.duration);
  if (ended) {
    Finish(r);
    return;
  }
  RunPending(r);
}

void TweenManager::Sweep(Record& r, double from, double to) {
  if (!r.isSequence) {
    if (!TargetAlive(r)) {
      Free(r);
      return;
    }
    ApplySingle(r, r.loopIndex, to);
    return;
  }
  const bool backward = r.loopType == LoopType::Yoyo && r.loopIndex % 2 == 1;
  const std::size_t n = r.children.size();
  for (std::size_t k = 0; k < n; ++k) {
    const Child c = r.children[backward ? n - 1 - k : k];
    double time = 0.0;
    if (!backward) {
      // Forward: the items whose span meets (from, to]; a cycle's first sweep starts below 0.
      if (!(c.start <= to && c.end > from)) continue;
      time = std::clamp(to - c.start, 0.0, c.end - c.start);
    } else {
      // Backward: the timeline runs from its end to its start over the cycle.
      const double lo = r.duration - to;
      const double hi = from < 0.0 ? std::numeric_limits<double>::infinity() : r.duration - from;
      if (!(c.end >= lo && c.start < hi)) continue;
      time = std::clamp(lo - c.start, 0.0, c.end - c.start);
    }
    Record& child = *records_[c.slot];
    if (child.isCallback) {
      if (child.onComplete) child.onComplete();
      if (!r.alive) return;
      continue;
    }
    if (!TargetAlive(child)) {
      Free(r);
      return;
    }
    if (!Capture(child) || !r.alive) return;
    ApplyNested(child, time);
    if (!r.alive) return;
    if (!backward && to >= c.end && child.onComplete) {
      child.onComplete();
      if (!r.alive) return;
    }
  }
}

void TweenManager::ApplyNested(Record& child, double time) {
  if (child.duration <= 0.0) {
    ApplySingle(child, std::max(child.loops - 1, 0), 0.0);
    return;
  }
  int k = static_cast<int>(std::floor(time / child.duration));
  double local = time - k * child.duration;
  if (k >= child.loops) {
    k = child.loops - 1;
    local = child.duration;
  }
  ApplySingle(child, std::max(k, 0), local);
}

void TweenManager::ApplySingle(Record& r, int loopIndex, double local) {
  double t = r.duration > 0.0 ? local / r.duration : 1.0;
  if (r.loopType == LoopType::Yoyo && loopIndex % 2 == 1) t = 1.0 - t;
  const double e = EaseValue(r.ease, static_cast<float>(t));
  TweenValue v;
  if (r.kind == TweenKind::Rotation) {
    v = TweenValue::Of(glm::slerp(r.start.As<Quat>(), r.end.As<Quat>(), static_cast<float>(e)));
  } else {
    const double cycles = r.loopType == LoopType::Incremental ? static_cast<double>(loopIndex) : 0.0;
    const int n = ComponentCount(r.kind);
    for (int i = 0; i < n; ++i) v.c[i] = r.start.c[i] + (r.end.c[i] - r.start.c[i]) * (e + cycles);
    if (r.kind == TweenKind::Int) v.c[0] = static_cast<double>(NumberText::RoundHalfEven(v.c[0]));
  }
  r.set(v);
}

void TweenManager::Finish(Record& r) {
  // Marked finished first: its handle no longer resolves inside its own completion action. The
  // action itself stays alive until the next compaction, which never runs inside user code.
  Free(r);
  if (r.onComplete) r.onComplete();
}

// --- control ------------------------------------------------------------------------------------

void TweenManager::DoComplete(Record& r) {
  if (!r.alive) return;
  if (r.busy > 0) {
    r.pendingComplete = true;
    return;
  }
  if (!TargetAlive(r)) {
    Free(r);
    return;
  }
  {
    BusyScope busy(r.busy);
    r.begun = true;
    r.delayDone = true;
    if (!Capture(r)) return;
    const int last = r.loops < 0 ? r.loopIndex : std::max(r.loops - 1, 0);
    if (last != r.loopIndex) {
      r.loopIndex = last;
      r.local = -1.0;
    }
    Sweep(r, r.local, r.duration);
  }
  if (r.alive) Finish(r);
}

void TweenManager::DoRestart(Record& r, bool includeDelay) {
  if (!r.alive) return;
  if (r.busy > 0) {
    r.pendingRestart = true;
    r.pendingRestartDelay = includeDelay;
    return;
  }
  if (!TargetAlive(r)) {
    Free(r);
    return;
  }
  {
    BusyScope busy(r.busy);
    if (r.isSequence) {
      // Later items first, so the earliest start value of a shared property is the one that stays.
      for (std::size_t k = r.children.size(); k-- > 0;) {
        Record& child = *records_[r.children[k].slot];
        if (child.isCallback || !child.captured) continue;
        if (!TargetAlive(child)) {
          Free(r);
          return;
        }
        ApplySingle(child, 0, 0.0);
        if (!r.alive) return;
      }
    } else if (r.captured) {
      ApplySingle(r, 0, 0.0);
    }
  }
  if (!r.alive) return;
  r.loopIndex = 0;
  r.local = -1.0;
  r.paused = false;
  r.delayDone = !includeDelay || r.delay <= 0.0;
  r.delayElapsed = includeDelay ? 0.0 : r.delay;
}

void TweenManager::DoKill(Record& r, bool complete) {
  if (complete) {
    DoComplete(r);
  } else {
    Free(r);
  }
}

void TweenManager::RunPending(Record& r) {
  if (!r.alive) return;
  if (r.pendingComplete) {
    r.pendingComplete = false;
    r.pendingRestart = false;
    DoComplete(r);
  } else if (r.pendingRestart) {
    r.pendingRestart = false;
    DoRestart(r, r.pendingRestartDelay);
  }
}

bool TweenManager::Matches(const Record& r, const Object& target) const {
  return r.alive && !r.nested && r.hasTarget && r.target == Ref<Object>(const_cast<Object*>(&target));
}

TweenManager::IdList::IdList(const TweenManager& m) : manager_(m) {
  // One kept list per nesting level: completing a tween runs actions that may kill or complete more.
  if (m.idDepth_ == m.idLists_.size()) {
    m.idLists_.push_back(std::make_unique<std::vector<TweenId>>());
    m.idLists_.back()->reserve(m.records_.capacity());
  }
  ids_ = m.idLists_[m.idDepth_++].get();
  ids_->clear();
}

TweenManager::IdList::~IdList() {
  --manager_.idDepth_;
  // The slot table grew while this list was walked (a completion action made tweens).
  if (ids_->capacity() < manager_.records_.capacity()) ids_->reserve(manager_.records_.capacity());
}

template <class Pred>
void TweenManager::Collect(IdList& list, Pred pred) const {
  // Ids first: the actions that completing runs may add or remove tweens while we go through them.
  for (std::uint32_t index : active_) {
    const Record& r = *records_[index];
    if (r.alive && !r.nested && pred(r)) list.ids().push_back(TweenId{index, records_.generation(index)});
  }
}

namespace {
template <class Ids, class Op>
int ForEachLive(const Ids& ids, Op op) {
  int n = 0;
  for (const TweenId& id : ids) n += op(id) ? 1 : 0;
  return n;
}
}  // namespace

int TweenManager::Kill(const Object& target, bool complete) {
  IdList ids(*this);
  Collect(ids, [&](const Record& r) { return Matches(r, target); });
  return ForEachLive(ids.ids(), [&](TweenId id) {
    Record* r = Resolve(id);
    if (r == nullptr) return false;
    DoKill(*r, complete);
    return true;
  });
}

int TweenManager::Kill(const Transform& target, bool complete) { return Kill(target.gameObject(), complete); }

int TweenManager::Kill(std::string_view id, bool complete) {
  IdList ids(*this);
  Collect(ids, [&](const Record& r) { return r.id == id; });
  return ForEachLive(ids.ids(), [&](TweenId t) {
    Record* r = Resolve(t);
    if (r == nullptr) return false;
    DoKill(*r, complete);
    return true;
  });
}

int TweenManager::Complete(const Object& target) { return Kill(target, true); }
int TweenManager::Complete(const Transform& target) { return Kill(target.gameObject(), true); }
int TweenManager::Complete(std::string_view id) { return Kill(id, true); }

int TweenManager::Restart(const Object& target, bool includeDelay) {
  IdList ids(*this);
  Collect(ids, [&](const Record& r) { return Matches(r, target); });
  return ForEachLive(ids.ids(), [&](TweenId id) {
    Record* r = Resolve(id);
    if (r == nullptr) return false;
    DoRestart(*r, includeDelay);
    return true;
  });
}

int TweenManager::Restart(const Transform& target, bool includeDelay) {
  return Restart(target.gameObject(), includeDelay);
}

int TweenManager::Restart(std::string_view id, bool includeDelay) {
  IdList ids(*this);
  Collect(ids, [&](const Record& r) { return r.id == id; });
  return ForEachLive(ids.ids(), [&](TweenId t) {
    Record* r = Resolve(t);
    if (r == nullptr) return false;
    DoRestart(*r, includeDelay);
    return true;
  });
}

int TweenManager::KillAll(bool complete) {
  IdList ids(*this);
  Collect(ids, [](const Record&) { return true; });
  return ForEachLive(ids.ids(), [&](TweenId t) {
    Record* r = Resolve(t);
    if (r == nullptr) return false;
    DoKill(*r, complete);
    return true;
  });
}

int TweenManager::ActiveCount() const {
  int n = 0;
  for (std::uint32_t index : active_) {
    const Record& r = *records_[index];
    if (r.alive && !r.nested && TargetAlive(r)) ++n;
  }
  return n;
}

bool TweenManager::IsTweening(const Object& target) const {
  for (std::uint32_t index : active_) {
    const Record& r = *records_[index];
    if (Matches(r, target) && TargetAlive(r)) return true;
  }
  return false;
}

}  // namespace ff

// The pair loop of a sub-step, and the path test that spares a fast body its sub-steps.
#include "platform/physics/BroadPhase.h"

#include <algorithm>

#include "platform/core/Transform.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/ContactSolver.h"
#include "platform/physics/RestTracker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/StaticGrid.h"

namespace ff {

void BroadPhase::Reserve(std::size_t bodies, std::size_t colliders) {
  moved_.reserve(bodies);
  bodyEnd_.reserve(bodies);
  activeOf_.reserve(colliders);
  // A grid query names each collider at most once.
  scratch_.reserve(colliders);
}

// Bounds that hold a collider's shape wherever it is in this step: where it is now and where its
// velocity takes it, grown by the contact offset.
Bounds BroadPhase::SweptBounds(int colliderSlot, const Vec3& velocity, float dt) const {
  const Bounds& b = table_.collider(colliderSlot).shape.bounds;
  const Vec3 d = velocity * dt;
  return Bounds{glm::min(b.min, b.min + d) - Vec3(ContactOffset), glm::max(b.max, b.max + d) + Vec3(ContactOffset)};
}

// Sub-steps keep a fast body from passing through a thin shape; a body whose whole path through the
// step meets no other shape's bounds (nor the path of another body) has nothing to pass, and moves
// in one go. A runner falling through the empty air below the course would otherwise take the
// full sixteen sub-steps on every step, and every other body with it.
bool BroadPhase::PathIsClear(int bodySlot, float dt, StaticGrid& statics, RestTracker& rest) {
  const Rigidbody* b = table_.body(bodySlot).body;
  if (b->angularVelocity() != Vec3(0.0f)) return false;
  for (int ci : table_.body(bodySlot).colliders) {
    const Bounds path = SweptBounds(ci, b->velocity(), dt);
    statics.Query(path, scratch_);
    for (int si : scratch_) {
      if (path.Overlaps(table_.collider(si).shape.bounds)) return false;
    }
    rest.grid().Query(path, scratch_);
    for (int ri : scratch_) {
      if (path.Overlaps(table_.collider(ri).shape.bounds)) return false;
    }
    for (int bj : table_.live) {
      const Rigidbody* o = table_.body(bj).body;
      if (bj == bodySlot || !o->detectCollisions() || rest.resting(bj)) continue;
      for (int cj : table_.body(bj).colliders) {
        if (path.Overlaps(SweptBounds(cj, o->velocity(), dt))) return false;
      }
    }
  }
  return true;
}

void BroadPhase::BeginStep(const RestTracker& rest) {
  // Only the last step's entries were set: those go back to -1, instead of every collider slot
  // (the course's statics are most of them).
  for (const Active& a : active_) activeOf_[static_cast<std::size_t>(a.collider)] = -1;
  if (activeOf_.size() < table_.colliders.size()) activeOf_.resize(table_.colliders.size(), -1);
  active_.clear();
  awake_.clear();
  awakeDynamic_.clear();
  awakeKinematic_.clear();
  const int bodies = table_.bodySlots();
  // Only the slots of bodies have entries, so only theirs are read below and in TestPairs.
  bodyEnd_.assign(static_cast<std::size_t>(bodies), 0);
  // Resting ones are met through the rest grid, from the side of the bodies that move, and get no
  // entry: the pair loop reads only awake entries, and it reads them in index order, which leaving
  // the resting ones out keeps (a course of resting pickups then costs this pass a compare each).
  for (int bi : table_.live) {
    Rigidbody* b = table_.body(bi).body;
    if (b->detectCollisions() && !rest.resting(bi)) {
      for (int ci : table_.body(bi).colliders) {
        const int at = static_cast<int>(active_.size());
        activeOf_[ci] = at;
        active_.push_back(Active{table_.collider(ci).shape.bounds, ci, bi, !b->isKinematic()});
        awake_.push_back(at);
        (b->isKinematic() ? awakeKinematic_ : awakeDynamic_).push_back(at);
      }
    }
    bodyEnd_[bi] = static_cast<int>(active_.size());
  }
  moved_.assign(static_cast<std::size_t>(bodies), 0);
}

// A translated shape is no longer what its pose computes to bit for bit, so it is computed afresh next
// time; the pair loop's copy of the bounds follows.
void BroadPhase::TranslateShape(int colliderSlot, const Vec3& d) {
  ColliderRecord& e = table_.collider(colliderSlot);
  e.shape.Translate(d);
  if (d != Vec3(0.0f)) e.shapeFresh = false;
  if (colliderSlot < static_cast<int>(activeOf_.size()) && activeOf_[colliderSlot] >= 0) {
    active_[activeOf_[colliderSlot]].bounds = e.shape.bounds;
  }
}

void BroadPhase::MoveBody(int bodySlot, const Vec3& delta) {
  Transform& t = table_.body(bodySlot).body->transform();
  t.SetPosition(t.position() + delta);
  for (int ci : table_.body(bodySlot).colliders) TranslateShape(ci, delta);
}

// Only a dynamic body moves while the pairs are resolved and its copy of the bounds follows it, so
// the cheap rejections here see what the solver would see. Kinematic bodies keep their bounds for the
// whole pass: the pairs of them that can touch are found up front by a sweep along x, which keeps a
// course strewn with resting pickups from costing every pair of them on every sub-step.
void BroadPhase::TestPairs(int sub, StaticGrid& statics, StaticGrid& resting, ContactSolver& solver) {
  movedActive_.clear();
  movedDynamicActive_.clear();
  bool fixedMoved = false;
  for (int i : awake_) {
    Active& x = active_[i];
    x.bounds = table_.collider(x.collider).shape.bounds;
    if (moved_[x.body] == 0) continue;
    movedActive_.push_back(i);
    if (x.dynamic) {
      movedDynamicActive_.push_back(i);
    } else {
      fixedMoved = true;
    }
  }
  near_.clear();
  if (fixedMoved) {
    sweep_.assign(awakeKinematic_.begin(), awakeKinematic_.end());
    std::sort(sweep_.begin(), sweep_.end(), [this](int a, int b) {
      const float xa = active_[a].bounds.min.x, xb = active_[b].bounds.min.x;
      return xa < xb || (xa == xb && a < b);
    });
    // Twice the contact offset: wide enough that no pair the exact test accepts is left out.
    const float margin = 2.0f * ContactOffset;
    for (std::size_t s = 0; s < sweep_.size(); ++s) {
      const Active& a = active_[sweep_[s]];
      for (std::size_t t = s + 1; t < sweep_.size(); ++t) {
        const Active& b = active_[sweep_[t]];
        if (b.bounds.min.x > a.bounds.max.x + margin) break;
        if (a.body == b.body || (!moved_[a.body] && !moved_[b.body])) continue;
        if (b.bounds.min.y > a.bounds.max.y + margin || a.bounds.min.y > b.bounds.max.y + margin ||
            b.bounds.min.z > a.bounds.max.z + margin || a.bounds.min.z > b.bounds.max.z + margin) {
          continue;
        }
        near_.emplace_back(std::min(sweep_[s], sweep_[t]), std::max(sweep_[s], sweep_[t]));
      }
    }
    std::sort(near_.begin(), near_.end());
  }
  std::size_t nearAt = 0;
  // Past the last entry that moves, nothing is left to meet.
  const int last = movedActive_.empty() ? -1 : movedActive_.back();
  for (std::size_t w = 0; w < awake_.size(); ++w) {
    const int i = awake_[w];
    if (i > last) break;
    const int ci = active_[i].collider;
    const int bi = active_[i].body;
    const bool selfMoved = moved_[bi] != 0;
    if (!selfMoved && bodyEnd_[bi] > last) continue;
    if (selfMoved) {
      // Against statics and resting bodies: their grids narrow the course down to the few nearby.
      Bounds q = table_.collider(ci).shape.bounds;
      q.min -= Vec3(ContactOffset);
      q.max += Vec3(ContactOffset);
      statics.Query(q, scratch_);
      for (int si : scratch_) solver.TestPair(ci, si, sub);
      resting.Query(q, scratch_);
      for (int ri : scratch_) solver.TestPair(ci, ri, sub);
    }
    auto test = [&](int j) {
      const Bounds& a = active_[i].bounds;
      const Bounds grown{a.min - Vec3(ContactOffset), a.max + Vec3(ContactOffset)};
      if (grown.Overlaps(active_[j].bounds)) solver.TestPair(ci, active_[j].collider, sub);
    };
    const int from = bodyEnd_[bi];
    while (nearAt < near_.size() && near_[nearAt].first < i) ++nearAt;
    if (active_[i].dynamic) {
      // A body that moves meets every later awake one; one at rest this sub-step, only those that move.
      const std::vector<int>& others = selfMoved ? awake_ : movedActive_;
      for (auto it = std::lower_bound(others.begin(), others.end(), from); it != others.end(); ++it) test(*it);
      continue;
    }
    // A kinematic one: the later dynamic ones (those that move, when it does not) and the later
    // kinematic ones the sweep found, merged back into index order.
    const std::vector<int>& dynamics = selfMoved ? awakeDynamic_ : movedDynamicActive_;
    auto dyn = std::lower_bound(dynamics.begin(), dynamics.end(), from);
    std::size_t k = nearAt;
    for (;;) {
      const bool haveNear = k < near_.size() && near_[k].first == i;
      const bool haveDyn = dyn != dynamics.end();
      if (!haveNear && !haveDyn) break;
      if (haveDyn && (!haveNear || *dyn < near_[k].second)) {
        test(*dyn++);
      } else {
        test(near_[k++].second);
      }
    }
  }
}

}  // namespace ff

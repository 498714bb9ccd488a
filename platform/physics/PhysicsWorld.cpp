// The step as the orchestration of its parts: attachments and statics brought up to date, velocities
// and sub-steps, rest, then each sub-step's moves and pair tests, then the starts and ends reported
// once each.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ComponentCast.h"
#include "platform/core/Engine.h"
#include "platform/core/Expect.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ff {

namespace {
constexpr int MaxSubSteps = 16;
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {}

PhysicsWorld::~PhysicsWorld() {
  for (int i = 0; i < table_.colliderSlots(); ++i) {
    ColliderRecord& e = table_.collider(i);
    if (e.collider != nullptr) {
      if (e.watched) e.collider->transform().SetPoseListener(nullptr);
      e.collider->world_ = nullptr;
      e.collider->slot_ = -1;
    }
  }
  for (int i = 0; i < table_.bodySlots(); ++i) {
    BodyRecord& b = table_.body(i);
    if (b.body != nullptr) {
      b.body->world_ = nullptr;
      b.body->slot_ = -1;
    }
  }
}

PhysicsWorld::Key PhysicsWorld::KeyOf(const Collider& c) {
  return (static_cast<Key>(c.Id().index) << 32) | c.Id().generation;
}

// --- registration --------------------------------------------------------------------------------

void PhysicsWorld::Register(Collider& c) {
  if (c.world_ == this) return;
  const std::size_t slots = table_.colliders.size();
  const int slot = static_cast<int>(table_.colliders.Acquire());
  if (table_.colliders.size() != slots) SizeScratch();
  ColliderRecord& e = table_.collider(slot);
  e = ColliderRecord{};
  e.collider = &c;
  e.transform = &c.transform();
  e.ref = Ref<Collider>(c);
  e.key = KeyOf(c);
  e.dirty = true;
  statics_.MarkPending();
  c.world_ = this;
  c.slot_ = slot;
  // Only the newcomer needs its body looked up; the others keep theirs.
  e.pendingAttach = true;
  rays_.Invalidate();
  pendingAttach_.push_back(slot);
  statics_.Suspect(slot);
}

// The per-step lists hold one entry per body or collider slot. Sizing them when the slot tables grow
// (while a level is laid out, as bodies and colliders are added) keeps a step from reaching a new
// longest list mid-play; reserving to the tables' capacity makes it once per doubling.
void PhysicsWorld::SizeScratch() {
  const std::size_t bodies = table_.bodies.capacity(), colliders = table_.colliders.capacity();
  table_.colliders.KeepFreeRoom();
  table_.bodies.KeepFreeRoom();
  moves_.reserve(bodies);
  table_.live.reserve(bodies);
  rest_.Reserve(bodies);
  broad_.Reserve(bodies, colliders);
  statics_.Reserve(colliders);
  rays_.Reserve(colliders);
  contacts_.Reserve(colliders);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.world_ != this || c.slot_ < 0) return;
  const int slot = c.slot_;
  ColliderRecord& e = table_.collider(slot);
  rest_.Drop(slot);
  statics_.Leave(slot);
  contacts_.EndContactsOf(e.key);
  // Leaving changes no other collider's body: it only leaves its own body's list.
  if (e.body >= 0) {
    std::vector<int>& list = table_.body(e.body).colliders;
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
  }
  e = ColliderRecord{};
  rays_.Invalidate();
  table_.colliders.Release(static_cast<std::uint32_t>(slot));
  c.world_ = nullptr;
  c.slot_ = -1;
}

void PhysicsWorld::Forget(Collider& c) { contacts_.ForgetIgnored(KeyOf(c)); }

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.world_ == this) return;
  const std::size_t slots = table_.bodies.size();
  const int slot = static_cast<int>(table_.bodies.Acquire());
  if (table_.bodies.size() != slots) SizeScratch();
  // The slot's collider list keeps its room from the body that had it before. Its colliders join it
  // lazily, at the next step or ray, which may fall in a frame that makes nothing; a few places are
  // made now, in the frame that adds the body.
  BodyRecord& record = table_.body(slot);
  record.body = &b;
  record.colliders.clear();
  if (record.colliders.capacity() < 4) record.colliders.reserve(4);
  record.restReady = false;
  table_.live.insert(std::lower_bound(table_.live.begin(), table_.live.end(), slot), slot);
  b.world_ = this;
  b.slot_ = slot;
  // Only colliders on its object or below it can change hands: they are looked up again.
  MarkSubtreeForLookup(b.gameObject());
}

void PhysicsWorld::MarkForLookup(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  if (e.collider == nullptr || e.pendingAttach) return;
  e.pendingAttach = true;
  pendingAttach_.push_back(colliderSlot);
}

void PhysicsWorld::MarkSubtreeForLookup(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (const auto* col = ComponentCast<Collider>::Of(c.get()); col != nullptr && col->world_ == this && col->slot_ >= 0) {
      MarkForLookup(col->slot_);
    }
  }
  for (const Transform* child : object.transform().children()) MarkSubtreeForLookup(child->gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  if (b.world_ != this || b.slot_ < 0) return;
  BodyRecord& record = table_.body(b.slot_);
  // Its colliders go to a body further up, or become static.
  for (int ci : record.colliders) MarkForLookup(ci);
  record.body = nullptr;
  record.colliders.clear();
  record.restReady = false;
  table_.live.erase(std::lower_bound(table_.live.begin(), table_.live.end(), b.slot_));
  table_.bodies.Release(static_cast<std::uint32_t>(b.slot_));
  b.world_ = nullptr;
  b.slot_ = -1;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  if (c.world_ == this && c.slot_ >= 0) {
    ColliderRecord& e = table_.collider(c.slot_);
    e.dirty = true;
    e.shapeFresh = false;
    e.tested = false;
    rays_.Invalidate();  // the shape changes with no edit of the transform
    statics_.MarkPending();
    statics_.Suspect(c.slot_);
  }
}

void PhysicsWorld::PoseChanged(const Transform& t) { statics_.SuspectStaticsOn(t); }

// --- ignored pairs -------------------------------------------------------------------------------

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  contacts_.Ignore(KeyOf(a), KeyOf(b), ignore);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return contacts_.Ignored(ContactSet::PairOf(KeyOf(a), KeyOf(b)));
}

// --- which body each collider belongs to ---------------------------------------------------------

Rigidbody* PhysicsWorld::BodyOf(const Collider& c) const {
  for (const Transform* t = &c.transform(); t != nullptr; t = t->parent()) {
    if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r != nullptr && r->world_ == this) return r;
  }
  return nullptr;
}

void PhysicsWorld::SyncAttachments() {
  if (attachmentsDirty_) {
    ResolveAttachments();
    return;
  }
  if (!pendingAttach_.empty()) rays_.Invalidate();
  for (int i : pendingAttach_) {
    ColliderRecord& e = table_.collider(i);
    if (e.collider == nullptr || !e.pendingAttach) continue;
    e.pendingAttach = false;
    const Rigidbody* body = BodyOf(*e.collider);
    const int slot = body != nullptr ? body->slot_ : -1;
    if (e.body >= 0) {
      std::vector<int>& old = table_.body(e.body).colliders;
      old.erase(std::remove(old.begin(), old.end(), i), old.end());
    }
    if (slot != e.body) ChangeHands(i);
    e.body = slot;
    if (slot >= 0) {
      // Each body's list stays in slot order, as a full resolve would build it.
      std::vector<int>& list = table_.body(slot).colliders;
      list.insert(std::lower_bound(list.begin(), list.end(), i), i);
    }
  }
  pendingAttach_.clear();
}

// A collider that moves from one body to another, or between a body and none: nothing cached for its
// old side holds.
void PhysicsWorld::ChangeHands(int colliderSlot) {
  ColliderRecord& e = table_.collider(colliderSlot);
  e.dirty = true;
  e.shapeFresh = false;
  e.tested = false;
  statics_.MarkPending();
  statics_.Drop(colliderSlot);
  rest_.Drop(colliderSlot);
}

void PhysicsWorld::ResolveAttachments() {
  rays_.Invalidate();
  for (int i : pendingAttach_) table_.collider(i).pendingAttach = false;
  pendingAttach_.clear();
  for (int bi = 0; bi < table_.bodySlots(); ++bi) table_.body(bi).colliders.clear();
  for (int i = 0; i < table_.colliderSlots(); ++i) {
    ColliderRecord& e = table_.collider(i);
    if (e.collider == nullptr) continue;
    const Rigidbody* body = BodyOf(*e.collider);
    const int slot = body != nullptr ? body->slot_ : -1;
    if (slot != e.body) ChangeHands(i);
    e.body = slot;
    if (slot >= 0) table_.body(slot).colliders.push_back(i);
  }
  attachmentsDirty_ = false;
}

// Between steps (a ray refreshed them) the statics' changes belong to the next step.
void PhysicsWorld::RefreshStatics() {
  if (statics_.Refresh(stepping_ ? step_ : step_ + 1)) attachmentsDirty_ = true;
}

// --- the step ------------------------------------------------------------------------------------

void PhysicsWorld::Step(float dt) {
  Expect(!stepping_, "PhysicsWorld::Step: the world is already stepping");
  stepping_ = true;
  ++step_;
  SyncAttachments();
  RefreshStatics();
  if (attachmentsDirty_) {
    ResolveAttachments();
    RefreshStatics();
  }
  const int subSteps = Integrate(dt);
  solver_.BeginStep(step_, subSteps);
  broad_.BeginStep(rest_);
  for (int sub = 0; sub < subSteps; ++sub) {
    MoveBodies(sub, subSteps, dt);
    broad_.TestPairs(sub, statics_.grid(), rest_.grid(), solver_);
  }
  rest_.Record();
  stepping_ = false;
  contacts_.Conclude(step_, subSteps_ - 1, [this](const Ref<Collider>& c) { return Unchanged(c); });
  statics_.ClearChangedSinceStep();
  contacts_.Dispatch();
}

// Velocities first: gravity, pending forces, drag, constraints. Each body then gets the number of
// sub-steps its own speed needs; the step runs as many as the fastest body needs. Fast movers are
// sub-stepped so that each moves at most half its thinnest extent per sub-step, unless its whole
// path through the step meets nothing.
int PhysicsWorld::Integrate(float dt) {
  const int bodies = table_.bodySlots();
  moves_.assign(static_cast<std::size_t>(bodies), 1);
  for (int bi : table_.live) {
    Rigidbody* b = table_.body(bi).body;
    if (!b->isKinematic()) {
      Vec3 v = b->velocity_ + (b->pendingAcceleration_ + (b->useGravity() ? gravity_ : Vec3(0.0f))) * dt;
      Vec3 w = b->angularVelocity_ + b->pendingAngularAcceleration_ * dt;
      v *= 1.0f / (1.0f + b->drag() * dt);
      w *= 1.0f / (1.0f + b->angularDrag() * dt);
      b->velocity_ = v;
      b->angularVelocity_ = w;
      b->ApplyConstraintsToVelocity();
    }
    b->pendingAcceleration_ = Vec3(0.0f);
    b->pendingAngularAcceleration_ = Vec3(0.0f);
    // A body that collides with nothing needs its shapes only for ray casts, which refresh them.
    if (!b->detectCollisions() || table_.body(bi).colliders.empty()) continue;
    table_.RefreshBodyShapes(bi);
    if (b->velocity() == Vec3(0.0f)) continue;  // one move, and nothing to measure
    float inner = 1e30f;
    for (int ci : table_.body(bi).colliders) inner = std::min(inner, table_.collider(ci).shape.innerRadius);
    const float travel = glm::length(b->velocity()) * dt;
    const float maxMove = std::max(0.02f, inner * 0.5f);
    moves_[bi] = std::max(1, std::min(MaxSubSteps, static_cast<int>(std::ceil(travel / maxMove))));
  }
  rest_.Find(step_, statics_.changedSinceStep(), BroadPhase::ContactOffset);
  rest_.UpdateGrid();
  int subSteps = 1;
  for (int bi : table_.live) {
    if (moves_[bi] > 1 && broad_.PathIsClear(bi, dt, statics_.grid(), rest_)) moves_[bi] = 1;
    subSteps = std::max(subSteps, moves_[bi]);
  }
  subSteps_ = subSteps;
  return subSteps;
}

void PhysicsWorld::MoveBodies(int sub, int subSteps, float dt) {
  // A given-up slot is never marked moved (BeginStep clears them all), so only bodies are visited.
  for (int bi : table_.live) {
    Rigidbody* b = table_.body(bi).body;
    broad_.SetMoved(bi, false);
    // A body with m of the step's n sub-steps moves on those where its share of time ticks over;
    // its last move always falls on the step's last sub-step.
    const int m = moves_[bi];
    if (rest_.resting(bi) || (sub + 1) * m / subSteps == sub * m / subSteps) continue;
    broad_.SetMoved(bi, true);
    // Held still (a carried pickup, a runner waiting at the start): nothing to integrate.
    if (b->velocity() == Vec3(0.0f) && b->angularVelocity() == Vec3(0.0f)) continue;
    const float h = dt / static_cast<float>(m);
    Transform& t = b->transform();
    const Vec3 w = b->angularVelocity();
    const float angle = glm::length(w) * h;
    if (angle > 1e-9f) t.SetRotation(glm::angleAxis(angle, w / glm::length(w)) * t.rotation());
    const Vec3 d = b->velocity() * h;
    if (d != Vec3(0.0f)) t.SetPosition(t.position() + d);
    if (angle > 1e-9f) {
      table_.RefreshBodyShapes(bi);
    } else {
      for (int ci : table_.body(bi).colliders) broad_.TranslateShape(ci, d);
    }
  }
}

// A side of a running contact that nothing can have changed in this step: a resting body's collider
// that still collides, or a static whose shape was not taken afresh.
bool PhysicsWorld::Unchanged(const Ref<Collider>& ref) const {
  const Collider* c = ref.Get();
  if (c == nullptr || c->isDestroyed() || c->world_ != this || c->slot_ < 0) return false;
  const ColliderRecord& e = table_.collider(c->slot_);
  if (e.body < 0) return e.inGrid && e.staticChangedAt != step_;
  // Only bodies that collide rest (RestTracker), so a resting body's collider still collides.
  return rest_.resting(e.body);
}

// --- queries -------------------------------------------------------------------------------------

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance) {
  std::vector<RaycastHit> out;
  RaycastAll(origin, direction, maxDistance, out);
  return out;
}

int PhysicsWorld::RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                             std::vector<RaycastHit>& out) {
  return Raycast(origin, direction, maxDistance, out, false);
}

int PhysicsWorld::RaycastColliding(const Vec3& origin, const Vec3& direction, float maxDistance,
                                   std::vector<RaycastHit>& out) {
  return Raycast(origin, direction, maxDistance, out, true);
}

int PhysicsWorld::RaycastStatics(const Vec3& origin, const Vec3& direction, float maxDistance,
                                 std::vector<RaycastHit>& out) {
  return Raycast(origin, direction, maxDistance, out, true, false);
}

int PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                          std::vector<RaycastHit>& out, bool skipNonColliding, bool withBodies) {
  out.clear();
  const Vec3 dir = SafeNormalize(direction);
  if (dir == Vec3(0.0f) || !(maxDistance >= 0.0f)) return 0;
  // Colliders added since the last step are seen at once; statics the game moved since then are
  // seen from the next step on, so a ray never pays for a scan of every static.
  if (attachmentsDirty_ || !pendingAttach_.empty() || statics_.pending()) {
    SyncAttachments();
    RefreshStatics();
  }
  return rays_.Cast(statics_.grid(), origin, dir, maxDistance, out, skipNonColliding, queriesHitTriggers_, withBodies);
}

}  // namespace ff

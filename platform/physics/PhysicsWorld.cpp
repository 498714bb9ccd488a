// The step: integrate bodies in sub-steps short enough that nothing tunnels, push dynamic bodies out of
// solids, track which pairs touched, then report starts and ends once each.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeTests.h"

namespace ff {

namespace {
// Resting shapes closer than this still count as touching, so a body held on a surface by a velocity
// without a downward part keeps its contact instead of flickering between enter and exit.
constexpr float ContactOffset = 0.01f;
constexpr int MaxSubSteps = 16;

Vec3 FreezeMask(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  return Vec3(HasFlag(c, C::FreezePositionX) ? 0.0f : 1.0f, HasFlag(c, C::FreezePositionY) ? 0.0f : 1.0f,
              HasFlag(c, C::FreezePositionZ) ? 0.0f : 1.0f);
}
}  // namespace

PhysicsWorld::PhysicsWorld(Engine& engine) : engine_(&engine) {}

PhysicsWorld::~PhysicsWorld() {
  for (ColliderEntry& e : colliders_) {
    if (e.collider != nullptr) {
      if (e.watched) e.collider->transform().SetPoseListener(nullptr);
      e.collider->world_ = nullptr;
      e.collider->slot_ = -1;
    }
  }
  for (BodyEntry& b : bodies_) {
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
  int slot;
  if (!freeColliders_.empty()) {
    slot = freeColliders_.back();
    freeColliders_.pop_back();
  } else {
    slot = static_cast<int>(colliders_.size());
    colliders_.emplace_back();
    SizeScratch();
  }
  ColliderEntry& e = colliders_[slot];
  e = ColliderEntry{};
  e.collider = &c;
  e.self = &c.transform();
  e.ref = Ref<Collider>(c);
  e.key = KeyOf(c);
  e.dirty = true;
  staticsPending_ = true;
  c.world_ = this;
  c.slot_ = slot;
  ++liveColliders_;
  // Only the newcomer needs its body looked up; the others keep theirs.
  e.pendingAttach = true;
  rayBodiesValid_ = false;
  pendingAttach_.push_back(slot);
  Suspect(slot);
}

// The per-step lists hold one entry per body or collider slot. Sizing them when the slot tables grow
// (while a level is laid out, as bodies and colliders are added) keeps a step from reaching a new
// longest list mid-play; reserving to the tables' capacity makes it once per doubling.
void PhysicsWorld::SizeScratch() {
  const std::size_t bodies = bodies_.capacity(), colliders = colliders_.capacity();
  moves_.reserve(bodies);
  moved_.reserve(bodies);
  resting_.reserve(bodies);
  bodyEnd_.reserve(bodies);
  activeOf_.reserve(colliders);
  // A grid query names each collider at most once; every collider could have a parent of its own.
  scratch_.reserve(colliders);
  changedStatics_.reserve(colliders);
  suspects_.reserve(colliders);
  watchIndex_.reserve(colliders);
  ancestors_.reserve(colliders);
  ancestorIndex_.reserve(colliders);
  freeAncestors_.reserve(colliders);
  // Room for as many running contacts as colliders (a field of pickups inside several sensors comes
  // near that), and for the events they can report in one step, made before play reaches them.
  if (contacts_.capacity() < colliders) contacts_.reserve(colliders);
  contactKeys_.reserve(contacts_.capacity());
  events_.reserve(2 * contacts_.capacity());
  dispatching_.reserve(2 * contacts_.capacity());
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.world_ != this || c.slot_ < 0) return;
  const int slot = c.slot_;
  ColliderEntry& e = colliders_[slot];
  if (e.inGrid) grid_.Remove(slot);
  if (e.inRestGrid) restGrid_.Remove(slot);
  ReleaseAncestor(e);
  Unwatch(slot);
  if (e.suspect) suspects_.erase(std::find(suspects_.begin(), suspects_.end(), slot));
  EndContactsOf(e.key);
  // Leaving changes no other collider's body: it only leaves its own body's list.
  if (e.body >= 0) {
    std::vector<int>& list = bodies_[e.body].colliders;
    list.erase(std::remove(list.begin(), list.end(), slot), list.end());
  }
  e = ColliderEntry{};
  rayBodiesValid_ = false;
  freeColliders_.push_back(slot);
  c.world_ = nullptr;
  c.slot_ = -1;
  --liveColliders_;
}

void PhysicsWorld::Forget(Collider& c) {
  const Key k = KeyOf(c);
  for (auto it = ignored_.begin(); it != ignored_.end();) {
    it = (it->first == k || it->second == k) ? ignored_.erase(it) : std::next(it);
  }
}

void PhysicsWorld::Register(Rigidbody& b) {
  if (b.world_ == this) return;
  int slot;
  if (!freeBodies_.empty()) {
    slot = freeBodies_.back();
    freeBodies_.pop_back();
  } else {
    slot = static_cast<int>(bodies_.size());
    bodies_.emplace_back();
    SizeScratch();
  }
  // The slot's collider list keeps its room from the body that had it before. Its colliders join it
  // lazily, at the next step or ray, which may fall in a frame that makes nothing; a few places are
  // made now, in the frame that adds the body.
  bodies_[slot].body = &b;
  bodies_[slot].colliders.clear();
  if (bodies_[slot].colliders.capacity() < 4) bodies_[slot].colliders.reserve(4);
  bodies_[slot].restReady = false;
  b.world_ = this;
  b.slot_ = slot;
  ++liveBodies_;
  // Only colliders on its object or below it can change hands: they are looked up again.
  MarkSubtreeForLookup(b.gameObject());
}

void PhysicsWorld::MarkForLookup(int colliderSlot) {
  ColliderEntry& e = colliders_[colliderSlot];
  if (e.collider == nullptr || e.pendingAttach) return;
  e.pendingAttach = true;
  pendingAttach_.push_back(colliderSlot);
}

void PhysicsWorld::MarkSubtreeForLookup(const SceneObject& object) {
  for (const auto& c : object.components()) {
    if (const auto* col = dynamic_cast<const Collider*>(c.get()); col != nullptr && col->world_ == this && col->slot_ >= 0) {
      MarkForLookup(col->slot_);
    }
  }
  for (const Transform* child : object.transform().children()) MarkSubtreeForLookup(child->gameObject());
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  if (b.world_ != this || b.slot_ < 0) return;
  // Its colliders go to a body further up, or become static.
  for (int ci : bodies_[b.slot_].colliders) MarkForLookup(ci);
  bodies_[b.slot_].body = nullptr;
  bodies_[b.slot_].colliders.clear();
  bodies_[b.slot_].restReady = false;
  freeBodies_.push_back(b.slot_);
  b.world_ = nullptr;
  b.slot_ = -1;
  --liveBodies_;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  if (c.world_ == this && c.slot_ >= 0) {
    colliders_[c.slot_].dirty = true;
    colliders_[c.slot_].shapeFresh = false;
    colliders_[c.slot_].tested = false;
    rayBodiesValid_ = false;  // the shape changes with no edit of the transform
    staticsPending_ = true;
    Suspect(c.slot_);
  }
}

void PhysicsWorld::EndContactsOf(Key key) {
  std::size_t kept = 0;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    auto& entry = contacts_[i];
    if (entry.first.first != key && entry.first.second != key) {
      if (kept != i) {
        contacts_[kept] = std::move(entry);
        contactKeys_[kept] = contactKeys_[i];
      }
      ++kept;
      continue;
    }
    // The leaving side may already be gone by the time of the dispatch; Send checks both ids.
    if (entry.second.reported) {
      Push(events_, entry.second.trigger ? ContactDispatch::Kind::TriggerExit : ContactDispatch::Kind::CollisionExit,
           entry.second);
    }
  }
  contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(kept), contacts_.end());
  contactKeys_.resize(kept);
}

// --- ignored pairs -------------------------------------------------------------------------------

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  const PairKey k = PairOf(KeyOf(a), KeyOf(b));
  if (ignore) {
    ignored_.insert(k);
  } else {
    ignored_.erase(k);
  }
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const {
  return ignored_.count(PairOf(KeyOf(a), KeyOf(b))) != 0;
}

// --- poses ---------------------------------------------------------------------------------------

void PhysicsWorld::ReleaseAncestor(ColliderEntry& e) {
  if (e.ancestor < 0) return;
  Ancestor& a = ancestors_[e.ancestor];
  if (--a.refs == 0) {
    auto at = std::lower_bound(ancestorIndex_.begin(), ancestorIndex_.end(), a.t,
                               [](const std::pair<const Transform*, int>& x, const Transform* t) { return std::less<const Transform*>()(x.first, t); });
    if (at != ancestorIndex_.end() && at->first == a.t) ancestorIndex_.erase(at);
    a = Ancestor{};
    freeAncestors_.push_back(e.ancestor);
  }
  e.ancestor = -1;
}

void PhysicsWorld::Capture(ColliderEntry& e) {
  const Transform& t = *e.self;
  e.lp = t.localPosition();
  e.lq = t.localRotation();
  e.ls = t.localScale();
  if (e.ancestor >= 0 && e.parent == t.parent()) return;
  ReleaseAncestor(e);
  e.parent = t.parent();
  if (e.parent == nullptr) return;
  auto it = std::lower_bound(ancestorIndex_.begin(), ancestorIndex_.end(), e.parent,
                             [](const std::pair<const Transform*, int>& x, const Transform* key) { return std::less<const Transform*>()(x.first, key); });
  if (it == ancestorIndex_.end() || it->first != e.parent) {
    int slot;
    if (!freeAncestors_.empty()) {
      slot = freeAncestors_.back();
      freeAncestors_.pop_back();
    } else {
      slot = static_cast<int>(ancestors_.size());
      ancestors_.emplace_back();
    }
    ancestors_[slot] = Ancestor{e.parent, e.parent->position(), e.parent->rotation(), e.parent->lossyScale(), 0, false};
    it = ancestorIndex_.insert(it, {e.parent, slot});
  }
  e.ancestor = it->second;
  ++ancestors_[e.ancestor].refs;
}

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
  if (!pendingAttach_.empty()) rayBodiesValid_ = false;
  for (int i : pendingAttach_) {
    ColliderEntry& e = colliders_[i];
    if (e.collider == nullptr || !e.pendingAttach) continue;
    e.pendingAttach = false;
    const Rigidbody* body = BodyOf(*e.collider);
    const int slot = body != nullptr ? body->slot_ : -1;
    if (e.body >= 0) {
      std::vector<int>& old = bodies_[e.body].colliders;
      old.erase(std::remove(old.begin(), old.end(), i), old.end());
    }
    if (slot != e.body) ChangeHands(i);
    e.body = slot;
    if (slot >= 0) {
      // Each body's list stays in slot order, as a full resolve would build it.
      std::vector<int>& list = bodies_[slot].colliders;
      list.insert(std::lower_bound(list.begin(), list.end(), i), i);
    }
  }
  pendingAttach_.clear();
}

// A collider that moves from one body to another, or between a body and none: nothing cached for its
// old side holds.
void PhysicsWorld::ChangeHands(int colliderSlot) {
  ColliderEntry& e = colliders_[colliderSlot];
  e.dirty = true;
  e.shapeFresh = false;
  e.tested = false;
  staticsPending_ = true;
  Unwatch(colliderSlot);
  Suspect(colliderSlot);
  if (e.inGrid) {
    grid_.Remove(colliderSlot);
    e.inGrid = false;
  }
  if (e.inRestGrid) {
    restGrid_.Remove(colliderSlot);
    e.inRestGrid = false;
  }
  ReleaseAncestor(e);
  e.parent = nullptr;
}

void PhysicsWorld::ResolveAttachments() {
  rayBodiesValid_ = false;
  for (int i : pendingAttach_) colliders_[i].pendingAttach = false;
  pendingAttach_.clear();
  for (BodyEntry& b : bodies_) b.colliders.clear();
  for (int i = 0; i < static_cast<int>(colliders_.size()); ++i) {
    ColliderEntry& e = colliders_[i];
    if (e.collider == nullptr) continue;
    const Rigidbody* body = BodyOf(*e.collider);
    const int slot = body != nullptr ? body->slot_ : -1;
    if (slot != e.body) ChangeHands(i);
    e.body = slot;
    if (slot >= 0) bodies_[slot].colliders.push_back(i);
  }
  attachmentsDirty_ = false;
}

// --- statics that changed ------------------------------------------------------------------------

void PhysicsWorld::Suspect(int colliderSlot) {
  ColliderEntry& e = colliders_[colliderSlot];
  if (e.suspect) return;
  e.suspect = true;
  suspects_.push_back(colliderSlot);
}

namespace {
bool ByTransform(const std::pair<const Transform*, int>& a, const std::pair<const Transform*, int>& b) {
  if (a.first != b.first) return std::less<const Transform*>()(a.first, b.first);
  return a.second < b.second;
}
}  // namespace

void PhysicsWorld::Watch(int colliderSlot) {
  ColliderEntry& e = colliders_[colliderSlot];
  if (e.watched) return;
  const std::pair<const Transform*, int> item{e.self, colliderSlot};
  watchIndex_.insert(std::lower_bound(watchIndex_.begin(), watchIndex_.end(), item, ByTransform), item);
  // Several colliders on one object share its transform and its one listener.
  e.collider->transform().SetPoseListener(this);
  e.watched = true;
}

void PhysicsWorld::Unwatch(int colliderSlot) {
  ColliderEntry& e = colliders_[colliderSlot];
  if (!e.watched) return;
  const std::pair<const Transform*, int> item{e.self, colliderSlot};
  auto at = std::lower_bound(watchIndex_.begin(), watchIndex_.end(), item, ByTransform);
  if (at != watchIndex_.end() && *at == item) at = watchIndex_.erase(at);
  const bool shared = (at != watchIndex_.end() && at->first == e.self) ||
                      (at != watchIndex_.begin() && std::prev(at)->first == e.self);
  if (!shared) e.collider->transform().SetPoseListener(nullptr);
  e.watched = false;
}

void PhysicsWorld::PoseChanged(const Transform& t) {
  const std::pair<const Transform*, int> first{&t, -1};
  auto at = std::lower_bound(watchIndex_.begin(), watchIndex_.end(), first, ByTransform);
  for (; at != watchIndex_.end() && at->first == &t; ++at) Suspect(at->second);
}

// A shared parent's world pose is compared once per refresh, by the first of its statics that asks;
// the others hear the same answer.
bool PhysicsWorld::AncestorMoved(int ancestor) {
  Ancestor& a = ancestors_[ancestor];
  if (a.checkedAt != refreshes_) {
    const Vec3 p = a.t->position(), sc = a.t->lossyScale();
    const Quat q = a.t->rotation();
    a.changed = p != a.p || q != a.q || sc != a.s;
    a.p = p;
    a.q = q;
    a.s = sc;
    a.checkedAt = refreshes_;
  }
  return a.changed;
}

// Only the suspects are looked at: a static that nobody edited, whose parent nobody moved, and that
// nothing marked is as it was. Each suspect is compared with its pose when its shape was taken (its
// own local pose, its parent, the parent's world pose); those that did change take a new shape, in
// slot order as a scan of every static would find them.
void PhysicsWorld::RefreshStatics() {
  ++refreshes_;
  changedStatics_.clear();
  std::sort(suspects_.begin(), suspects_.end());
  for (int i : suspects_) {
    ColliderEntry& e = colliders_[i];
    e.suspect = false;
    if (e.collider == nullptr || e.body >= 0) continue;
    const Transform& t = *e.self;
    // Read, so the transform is current again and its next change (or an ancestor's) is told.
    (void)t.position();
    if (t.parent() != e.parent) {
      ReleaseAncestor(e);
      e.parent = nullptr;
      // A body may have come into (or left) the chain of a static that was placed before.
      if (e.inGrid) attachmentsDirty_ = true;
      e.dirty = true;
    } else if (t.localPosition() != e.lp || t.localRotation() != e.lq || t.localScale() != e.ls) {
      e.dirty = true;
    }
    if (e.dirty || (e.ancestor >= 0 && AncestorMoved(e.ancestor))) changedStatics_.push_back(i);
  }
  suspects_.clear();
  for (int i : changedStatics_) {
    ColliderEntry& e = colliders_[i];
    if (e.inGrid) grid_.Remove(i);
    e.shape = e.collider->ComputeWorldShape();
    e.shapeFresh = false;  // a static's shape is not kept by the body cache
    grid_.Insert(i, e.shape.bounds);
    e.inGrid = true;
    e.dirty = false;
    Capture(e);
    Watch(i);
    // Between steps (a ray refreshed it) the change belongs to the next step.
    e.staticChangedAt = stepping_ ? step_ : step_ + 1;
    changedStaticsSinceStep_.push_back(i);
  }
  staticsPending_ = false;
}

void PhysicsWorld::RefreshShape(int colliderSlot) {
  ColliderEntry& e = colliders_[colliderSlot];
  const Transform& t = *e.self;
  // Nothing up the chain was touched since the shape was computed: it is current.
  if (e.shapeFresh && t.poseVersion() == e.poseVersion) return;
  const Vec3 p = t.position(), sc = t.lossyScale();
  const Quat q = t.rotation();
  e.poseVersion = t.poseVersion();
  if (e.shapeFresh && p == e.wp && q == e.wq && sc == e.ws) return;
  e.shape = e.collider->ComputeWorldShape();
  e.wp = p;
  e.wq = q;
  e.ws = sc;
  e.shapeFresh = true;
}

void PhysicsWorld::RefreshBodyShapes(int bodySlot) {
  for (int ci : bodies_[bodySlot].colliders) RefreshShape(ci);
}

// A translated shape is no longer what its pose computes to bit for bit, so it is computed afresh next
// time; the pair loop's copy of the bounds follows.
void PhysicsWorld::TranslateShape(int colliderSlot, const Vec3& d) {
  ColliderEntry& e = colliders_[colliderSlot];
  e.shape.Translate(d);
  if (d != Vec3(0.0f)) e.shapeFresh = false;
  if (colliderSlot < static_cast<int>(activeOf_.size()) && activeOf_[colliderSlot] >= 0) {
    active_[activeOf_[colliderSlot]].bounds = e.shape.bounds;
  }
}

void PhysicsWorld::MoveBody(int bodySlot, const Vec3& delta) {
  Transform& t = bodies_[bodySlot].body->transform();
  t.SetPosition(t.position() + delta);
  for (int ci : bodies_[bodySlot].colliders) TranslateShape(ci, delta);
}

// --- contacts ------------------------------------------------------------------------------------

void PhysicsWorld::Touch(int ia, int ib, bool trigger, const ContactPoint& onA, int sub) {
  const ColliderEntry& a = colliders_[ia];
  const ColliderEntry& b = colliders_[ib];
  const PairKey k = PairOf(a.key, b.key);
  const std::size_t i = ContactIndex(k);
  if (i == contacts_.size() || contactKeys_[i] != k) {
    contacts_.insert(contacts_.begin() + static_cast<std::ptrdiff_t>(i), {k, Contact{}});
    contactKeys_.insert(contactKeys_.begin() + static_cast<std::ptrdiff_t>(i), k);
  }
  Contact& c = contacts_[i].second;
  if (c.stamp < 0 || !c.a) {
    // Store with `a` as the lower key so the stored point's normal has one meaning.
    const bool aFirst = a.key == k.first;
    c.a = aFirst ? a.ref : b.ref;
    c.b = aFirst ? b.ref : a.ref;
    c.trigger = trigger;
  }
  const bool aFirst = a.key == k.first;
  c.stamp = step_;
  c.lastSub = sub;
  // A trigger contact's point and velocities reach no one: its callbacks get the collider only.
  if (c.trigger) return;
  c.point = onA;
  if (!aFirst) c.point.normal = -c.point.normal;
  const Vec3 va = a.body >= 0 ? bodies_[a.body].body->velocity() : Vec3(0.0f);
  const Vec3 vb = b.body >= 0 ? bodies_[b.body].body->velocity() : Vec3(0.0f);
  c.relativeVelocity = aFirst ? vb - va : va - vb;
}

std::size_t PhysicsWorld::ContactIndex(const PairKey& k) const {
  return static_cast<std::size_t>(std::lower_bound(contactKeys_.begin(), contactKeys_.end(), k) - contactKeys_.begin());
}

const PhysicsWorld::Contact* PhysicsWorld::FindContact(const PairKey& k) const {
  const std::size_t i = ContactIndex(k);
  return i < contacts_.size() && contactKeys_[i] == k ? &contacts_[i].second : nullptr;
}

// Tests one pair (ia has a body); resolves solids where a dynamic body is involved.
void PhysicsWorld::TestPair(int ia, int ib, int sub) {
  ColliderEntry& a = colliders_[ia];
  ColliderEntry& b = colliders_[ib];
  if (a.body == b.body) return;
  const Bounds grown{a.shape.bounds.min - Vec3(ContactOffset), a.shape.bounds.max + Vec3(ContactOffset)};
  if (!grown.Overlaps(b.shape.bounds)) return;
  if (!ignored_.empty() && ignored_.count(PairOf(a.key, b.key)) != 0) return;
  Rigidbody* ra = a.body >= 0 ? bodies_[a.body].body : nullptr;
  Rigidbody* rb = b.body >= 0 ? bodies_[b.body].body : nullptr;
  const bool trigger = a.collider->isTrigger() || b.collider->isTrigger();
  if (trigger) {
    // A trigger pair that touched earlier in this step has had its start; only the last sub-step
    // can tell whether it still touches at the end, so the sub-steps between need not test it.
    if (sub < subSteps_ - 1) {
      if (const Contact* c = FindContact(PairOf(a.key, b.key)); c != nullptr && c->stamp == step_ && c->a) return;
    }
    // A trigger's contact carries no point to anyone (trigger callbacks get the collider only).
    if (ShapeTests::Intersects(a.shape, b.shape)) Touch(ia, ib, true, ContactPoint{b.shape.center, Vec3(0.0f, 1.0f, 0.0f), 0.0f}, sub);
    return;
  }
  const bool dynA = ra != nullptr && !ra->isKinematic();
  const bool dynB = rb != nullptr && !rb->isKinematic();
  if (!dynA && !dynB) return;
  ShapeTests::Penetration p = ShapeTests::Overlap(a.shape, b.shape, ContactOffset);
  if (!p.hit || p.depth < -ContactOffset) return;
  Touch(ia, ib, false, ContactPoint{p.point, p.normal, -p.depth}, sub);
  if (p.depth <= 0.0f) return;
  // Push apart by inverse mass (kinematic and static sides do not move) and remove the approaching
  // part of the velocity; no bounce and no friction, since the game drives its runners' velocities.
  const float wa = dynA ? 1.0f / ra->mass() : 0.0f, wb = dynB ? 1.0f / rb->mass() : 0.0f;
  const Vec3 n = p.normal;
  if (dynA) {
    const Vec3 mask = FreezeMask(ra->constraints());
    MoveBody(a.body, n * (p.depth * wa / (wa + wb)) * mask);
  }
  if (dynB) {
    const Vec3 mask = FreezeMask(rb->constraints());
    MoveBody(b.body, -n * (p.depth * wb / (wa + wb)) * mask);
  }
  const Vec3 va = ra != nullptr ? ra->velocity() : Vec3(0.0f), vb = rb != nullptr ? rb->velocity() : Vec3(0.0f);
  const float approach = glm::dot(va - vb, n);
  if (approach < 0.0f) {
    if (dynA) ra->SetVelocity(va - n * (approach * wa / (wa + wb)));
    if (dynB) rb->SetVelocity(vb + n * (approach * wb / (wa + wb)));
  }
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

  // Velocities first: gravity, pending forces, drag, constraints. Each body then gets the number of
  // sub-steps its own speed needs; the step runs as many as the fastest body needs.
  int subSteps = 1;
  moves_.assign(bodies_.size(), 1);
  for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
    Rigidbody* b = bodies_[bi].body;
    if (b == nullptr) continue;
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
    if (!b->detectCollisions() || bodies_[bi].colliders.empty()) continue;
    RefreshBodyShapes(bi);
    if (b->velocity() == Vec3(0.0f)) continue;  // one move, and nothing to measure
    float inner = 1e30f;
    for (int ci : bodies_[bi].colliders) inner = std::min(inner, colliders_[ci].shape.innerRadius);
    const float travel = glm::length(b->velocity()) * dt;
    const float maxMove = std::max(0.02f, inner * 0.5f);
    moves_[bi] = std::max(1, std::min(MaxSubSteps, static_cast<int>(std::ceil(travel / maxMove))));
  }
  FindResting();
  UpdateRestGrid();
  for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
    if (moves_[bi] > 1 && PathIsClear(bi, dt)) moves_[bi] = 1;
    subSteps = std::max(subSteps, moves_[bi]);
  }
  subSteps_ = subSteps;

  // The colliding bodies' colliders in the order the pairs are tested; nothing in the step adds or
  // removes bodies or changes which of them collide.
  active_.clear();
  awake_.clear();
  awakeDynamic_.clear();
  awakeKinematic_.clear();
  activeOf_.assign(colliders_.size(), -1);
  bodyEnd_.assign(bodies_.size(), 0);
  for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
    Rigidbody* b = bodies_[bi].body;
    if (b != nullptr && b->detectCollisions()) {
      for (int ci : bodies_[bi].colliders) {
        const int at = static_cast<int>(active_.size());
        activeOf_[ci] = at;
        active_.push_back(Active{colliders_[ci].shape.bounds, ci, bi, !b->isKinematic()});
        // Resting ones are met through the rest grid, from the side of the bodies that move.
        if (resting_[bi] != 0) continue;
        awake_.push_back(at);
        (b->isKinematic() ? awakeKinematic_ : awakeDynamic_).push_back(at);
      }
    }
    bodyEnd_[bi] = static_cast<int>(active_.size());
  }

  moved_.assign(bodies_.size(), 0);
  for (int sub = 0; sub < subSteps; ++sub) {
    for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
      Rigidbody* b = bodies_[bi].body;
      moved_[bi] = 0;
      if (b == nullptr) continue;
      // A body with m of the step's n sub-steps moves on those where its share of time ticks over;
      // its last move always falls on the step's last sub-step.
      const int m = moves_[bi];
      if (resting_[bi] != 0 || (sub + 1) * m / subSteps == sub * m / subSteps) continue;
      moved_[bi] = 1;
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
        RefreshBodyShapes(bi);
      } else {
        for (int ci : bodies_[bi].colliders) TranslateShape(ci, d);
      }
    }
    TestBodies(sub);
  }
  RecordResting();
  stepping_ = false;
  BuildEvents();
  changedStaticsSinceStep_.clear();
  Dispatch();
}

// Bounds that hold a collider's shape wherever it is in this step: where it is now and where its
// velocity takes it, grown by the contact offset.
Bounds PhysicsWorld::SweptBounds(int colliderSlot, const Vec3& velocity, float dt) const {
  const Bounds& b = colliders_[colliderSlot].shape.bounds;
  const Vec3 d = velocity * dt;
  return Bounds{glm::min(b.min, b.min + d) - Vec3(ContactOffset), glm::max(b.max, b.max + d) + Vec3(ContactOffset)};
}

// The colliders of resting bodies sit in a grid of their own for the step, like statics: a body that
// moves finds the few near it, and the many lying still cost nothing per sub-step.
void PhysicsWorld::UpdateRestGrid() {
  for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
    const Rigidbody* b = bodies_[bi].body;
    const bool rest = b != nullptr && b->detectCollisions() && resting_[bi] != 0;
    for (int ci : bodies_[bi].colliders) {
      ColliderEntry& e = colliders_[ci];
      if (rest == e.inRestGrid) continue;
      if (rest) {
        restGrid_.Insert(ci, e.shape.bounds);
      } else {
        restGrid_.Remove(ci);
      }
      e.inRestGrid = rest;
    }
  }
}

// Sub-steps keep a fast body from passing through a thin shape; a body whose whole path through the
// step meets no other shape's bounds (nor the path of another body) has nothing to pass, and moves
// in one go. A runner falling through the empty air below the course would otherwise take the
// full sixteen sub-steps on every step, and every other body with it.
bool PhysicsWorld::PathIsClear(int bodySlot, float dt) {
  const Rigidbody* b = bodies_[bodySlot].body;
  if (b->angularVelocity() != Vec3(0.0f)) return false;
  for (int ci : bodies_[bodySlot].colliders) {
    const Bounds path = SweptBounds(ci, b->velocity(), dt);
    grid_.Query(path, scratch_);
    for (int si : scratch_) {
      if (path.Overlaps(colliders_[si].shape.bounds)) return false;
    }
    restGrid_.Query(path, scratch_);
    for (int ri : scratch_) {
      if (path.Overlaps(colliders_[ri].shape.bounds)) return false;
    }
    for (int bj = 0; bj < static_cast<int>(bodies_.size()); ++bj) {
      const Rigidbody* o = bodies_[bj].body;
      if (bj == bodySlot || o == nullptr || !o->detectCollisions() || resting_[bj] != 0) continue;
      for (int cj : bodies_[bj].colliders) {
        if (path.Overlaps(SweptBounds(cj, o->velocity(), dt))) return false;
      }
    }
  }
  return true;
}

// A kinematic body that has not moved since its pairs were last tested, with no velocity and no
// settings changed, is at rest: its pairs are tested only from the side of bodies that move, and its
// running contacts with other unchanged sides are kept as they are (BuildEvents). A course strewn
// with resting pickups then costs nothing per pickup and step beyond a few compares. A static that
// was placed, moved or changed since the last step wakes the resting bodies it may touch, so it is
// met on this step's last sub-step as if they had moved.
void PhysicsWorld::FindResting() {
  resting_.assign(bodies_.size(), 0);
  bool any = false;
  for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
    const BodyEntry& be = bodies_[bi];
    const Rigidbody* b = be.body;
    if (b == nullptr || !be.restReady || !b->isKinematic() || !b->detectCollisions() || be.colliders.empty()) continue;
    if (b->velocity() != Vec3(0.0f) || b->angularVelocity() != Vec3(0.0f)) continue;
    bool rest = true;
    for (int ci : be.colliders) {
      const ColliderEntry& e = colliders_[ci];
      if (!e.tested || e.self->poseVersion() != e.testedVersion) {
        rest = false;
        break;
      }
    }
    resting_[bi] = rest ? 1 : 0;
    any |= rest;
  }
  if (!any) return;
  for (int si : changedStaticsSinceStep_) {
    const ColliderEntry& st = colliders_[si];
    if (st.collider == nullptr || st.body >= 0 || st.staticChangedAt != step_) continue;
    const Bounds grown{st.shape.bounds.min - Vec3(ContactOffset), st.shape.bounds.max + Vec3(ContactOffset)};
    for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
      if (resting_[bi] == 0) continue;
      for (int ci : bodies_[bi].colliders) {
        if (grown.Overlaps(colliders_[ci].shape.bounds)) {
          resting_[bi] = 0;
          break;
        }
      }
    }
  }
}

// What the next step compares against: the pose versions of the kinematic bodies' colliders as they
// were tested now, read with the pose current so that any later edit shows.
void PhysicsWorld::RecordResting() {
  for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
    BodyEntry& be = bodies_[bi];
    const Rigidbody* b = be.body;
    if (b == nullptr) continue;
    be.restReady = b->isKinematic() && b->detectCollisions() && b->velocity() == Vec3(0.0f) &&
                   b->angularVelocity() == Vec3(0.0f);
    if (!be.restReady || resting_[bi] != 0) continue;
    for (int ci : be.colliders) {
      ColliderEntry& e = colliders_[ci];
      (void)e.self->position();
      e.testedVersion = e.self->poseVersion();
      e.tested = true;
    }
  }
}

// A side of a running contact that nothing can have changed in this step: a resting body's collider
// that still collides, or a static whose shape was not taken afresh.
bool PhysicsWorld::Unchanged(const Ref<Collider>& ref) const {
  const Collider* c = ref.Get();
  if (c == nullptr || c->isDestroyed() || c->world_ != this || c->slot_ < 0) return false;
  const ColliderEntry& e = colliders_[c->slot_];
  if (e.body < 0) return e.inGrid && e.staticChangedAt != step_;
  return resting_[e.body] != 0 && activeOf_[c->slot_] >= 0;
}

// Each colliding body against the statics near it (when it moved) and against every later body (when
// either moved), in body order: the order decides how dynamic bodies are pushed apart, so it is kept.
// Only a dynamic body moves while the pairs are resolved and its copy of the bounds follows it, so
// the cheap rejections here see what TestPair would see. Kinematic bodies keep their bounds for the
// whole pass: the pairs of them that can touch are found up front by a sweep along x, which keeps a
// course strewn with resting pickups from costing every pair of them on every sub-step.
void PhysicsWorld::TestBodies(int sub) {
  movedActive_.clear();
  movedDynamicActive_.clear();
  bool fixedMoved = false;
  for (int i : awake_) {
    Active& x = active_[i];
    x.bounds = colliders_[x.collider].shape.bounds;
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
      Bounds q = colliders_[ci].shape.bounds;
      q.min -= Vec3(ContactOffset);
      q.max += Vec3(ContactOffset);
      grid_.Query(q, scratch_);
      for (int si : scratch_) TestPair(ci, si, sub);
      restGrid_.Query(q, scratch_);
      for (int ri : scratch_) TestPair(ci, ri, sub);
    }
    auto test = [&](int j) {
      const Bounds& a = active_[i].bounds;
      const Bounds grown{a.min - Vec3(ContactOffset), a.max + Vec3(ContactOffset)};
      if (grown.Overlaps(active_[j].bounds)) TestPair(ci, active_[j].collider, sub);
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

void PhysicsWorld::Push(std::vector<Event>& out, ContactDispatch::Kind kind, const Contact& c) {
  Event ea{kind, c.a, c.b, c.point, c.relativeVelocity};
  ContactPoint flipped = c.point;
  flipped.normal = -flipped.normal;
  Event eb{kind, c.b, c.a, flipped, -c.relativeVelocity};
  out.push_back(ea);
  out.push_back(eb);
}

void PhysicsWorld::BuildEvents() {
  using K = ContactDispatch::Kind;
  // A contact reports one pair of events in a usual step (its entry or its exit). Room for a pair per
  // contact the list can hold is made when that list grows, in the step that grew it, so a burst of
  // entries later does not reach a new longest event list mid-play. The two lists trade places.
  if (const std::size_t room = 2 * contacts_.capacity(); events_.capacity() < room || dispatching_.capacity() < room) {
    events_.reserve(room);
    dispatching_.reserve(room);
  }
  std::size_t kept = 0;
  for (std::size_t i = 0; i < contacts_.size(); ++i) {
    Contact& c = contacts_[i].second;
    if (c.stamp < step_ && Unchanged(c.a) && Unchanged(c.b) &&
        (ignored_.empty() || ignored_.count(contacts_[i].first) == 0)) {
      // Neither side can have moved or changed: it touches still, untested.
      c.stamp = step_;
      c.lastSub = subSteps_ - 1;
    }
    const bool touchedDuring = c.stamp == step_;
    const bool touchingNow = touchedDuring && c.lastSub == subSteps_ - 1;
    if (touchedDuring && !c.reported) {
      Push(events_, c.trigger ? K::TriggerEnter : K::CollisionEnter, c);
      c.reported = true;
    }
    if (!touchingNow) {
      // Passed through within one step: the start and the end are both reported, in that order.
      if (c.reported) Push(events_, c.trigger ? K::TriggerExit : K::CollisionExit, c);
      continue;
    }
    if (kept != i) {
      contacts_[kept] = std::move(contacts_[i]);
      contactKeys_[kept] = contactKeys_[i];
    }
    ++kept;
  }
  contacts_.erase(contacts_.begin() + static_cast<std::ptrdiff_t>(kept), contacts_.end());
  contactKeys_.resize(kept);
}

void PhysicsWorld::Dispatch() {
  using K = ContactDispatch::Kind;
  dispatching_.swap(events_);
  events_.clear();
  for (const Event& e : dispatching_) {
    Collider* self = e.self.Get();
    Collider* other = e.other.Get();
    if (self == nullptr || other == nullptr || self->isDestroyed() || other->isDestroyed()) continue;
    Rigidbody* selfBody = self->attachedRigidbody();
    Ref<SceneObject> bodyObject = selfBody != nullptr ? Ref<SceneObject>(selfBody->gameObject()) : Ref<SceneObject>();
    if (e.kind == K::TriggerEnter || e.kind == K::TriggerExit) {
      ContactDispatch::Send(e.kind, e.self, bodyObject, e.other, nullptr);
    } else {
      const Collision collision(*self, *other, other->attachedRigidbody(), e.point, e.relativeVelocity);
      ContactDispatch::Send(e.kind, e.self, bodyObject, e.other, &collision);
    }
  }
  dispatching_.clear();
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

int PhysicsWorld::Raycast(const Vec3& origin, const Vec3& direction, float maxDistance,
                          std::vector<RaycastHit>& out, bool skipNonColliding) {
  out.clear();
  const Vec3 dir = SafeNormalize(direction);
  if (dir == Vec3(0.0f) || !(maxDistance >= 0.0f)) return 0;
  // Colliders added since the last step are seen at once; statics the game moved since then are
  // seen from the next step on, so a ray never pays for a scan of every static.
  if (attachmentsDirty_ || !pendingAttach_.empty() || staticsPending_) {
    SyncAttachments();
    RefreshStatics();
  }
  // The ray's reach as a slab test against a shape's bounds, a little wider than exact, so that only
  // shapes the ray plainly misses are skipped before the exact test.
  Vec3 invDir;
  for (int k = 0; k < 3; ++k) invDir[k] = std::fabs(dir[k]) < 1e-12f ? 0.0f : 1.0f / dir[k];
  const float reach = std::min(maxDistance, 1e30f);
  auto plainlyMissed = [&](const Bounds& b) {
    constexpr float Slack = 0.01f;
    float t0 = 0.0f, t1 = reach;
    for (int k = 0; k < 3; ++k) {
      const float lo = b.min[k] - Slack, hi = b.max[k] + Slack;
      if (invDir[k] == 0.0f) {
        if (origin[k] < lo || origin[k] > hi) return true;
        continue;
      }
      float a = (lo - origin[k]) * invDir[k], c = (hi - origin[k]) * invDir[k];
      if (a > c) std::swap(a, c);
      t0 = std::max(t0, a);
      t1 = std::min(t1, c);
    }
    return t1 < t0 - Slack;
  };
  auto test = [&](int i) {
    const ColliderEntry& e = colliders_[i];
    if (!queriesHitTriggers_ && e.collider->isTrigger()) return;
    float d;
    Vec3 n;
    if (ShapeTests::Ray(e.shape, origin, dir, maxDistance, d, n)) out.push_back(RaycastHit{e.collider, origin + dir * d, n, d});
  };
  grid_.QueryRay(origin, dir, maxDistance, scratch_);
  for (int i : scratch_) test(i);
  // Body shapes may have moved since the step (the game moves its objects in its callbacks). They are
  // read through compact records: a shape whose transform has not been edited since it was taken is
  // current, so a pickup lying still costs one compare and a slab test per ray.
  if (!rayBodiesValid_) {
    rayBodies_.clear();
    for (const BodyEntry& b : bodies_) {
      for (int ci : b.colliders) rayBodies_.push_back(RayBody{colliders_[ci].self, 0, ci, Bounds{}, false});
    }
    rayBodiesValid_ = true;
  }
  for (RayBody& r : rayBodies_) {
    // Skipped before its shape is looked at: that look is what the skip saves.
    if (skipNonColliding && !bodies_[colliders_[r.slot].body].body->detectCollisions()) continue;
    if (!r.current || r.t->poseVersion() != r.version) {
      RefreshShape(r.slot);
      r.version = r.t->poseVersion();
      r.bounds = colliders_[r.slot].shape.bounds;
      r.current = true;
    }
    if (!plainlyMissed(r.bounds)) test(r.slot);
  }
  // Nearest first, ties in the order found. An insertion sort: the lists are short, and a stable
  // library sort would take a buffer from the heap on every ray.
  for (std::size_t i = 1; i < out.size(); ++i) {
    for (std::size_t j = i; j > 0 && out[j].distance < out[j - 1].distance; --j) std::swap(out[j], out[j - 1]);
  }
  return static_cast<int>(out.size());
}

}  // namespace ff

// The step: integrate bodies in sub-steps short enough that nothing tunnels, push dynamic bodies out of
// solids, track which pairs touched, then report starts and ends once each.
#include "platform/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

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
  attachmentsDirty_ = true;
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c.world_ != this || c.slot_ < 0) return;
  const int slot = c.slot_;
  ColliderEntry& e = colliders_[slot];
  if (e.inGrid) grid_.Remove(slot);
  ReleaseAncestor(e);
  EndContactsOf(e.key);
  e = ColliderEntry{};
  freeColliders_.push_back(slot);
  c.world_ = nullptr;
  c.slot_ = -1;
  --liveColliders_;
  attachmentsDirty_ = true;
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
  }
  bodies_[slot] = BodyEntry{&b, {}};
  b.world_ = this;
  b.slot_ = slot;
  ++liveBodies_;
  attachmentsDirty_ = true;
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  if (b.world_ != this || b.slot_ < 0) return;
  bodies_[b.slot_] = BodyEntry{};
  freeBodies_.push_back(b.slot_);
  b.world_ = nullptr;
  b.slot_ = -1;
  --liveBodies_;
  attachmentsDirty_ = true;
}

void PhysicsWorld::MarkDirty(Collider& c) {
  if (c.world_ == this && c.slot_ >= 0) {
    colliders_[c.slot_].dirty = true;
    staticsPending_ = true;
  }
}

void PhysicsWorld::EndContactsOf(Key key) {
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->first.first != key && it->first.second != key) {
      ++it;
      continue;
    }
    // The leaving side may already be gone by the time of the dispatch; Send checks both ids.
    if (it->second.reported) {
      Push(events_, it->second.trigger ? ContactDispatch::Kind::TriggerExit : ContactDispatch::Kind::CollisionExit,
           it->second);
    }
    it = contacts_.erase(it);
  }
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
    ancestorIndex_.erase(a.t);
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
  auto it = ancestorIndex_.find(e.parent);
  if (it == ancestorIndex_.end()) {
    int slot;
    if (!freeAncestors_.empty()) {
      slot = freeAncestors_.back();
      freeAncestors_.pop_back();
    } else {
      slot = static_cast<int>(ancestors_.size());
      ancestors_.emplace_back();
    }
    ancestors_[slot] = Ancestor{e.parent, e.parent->position(), e.parent->rotation(), e.parent->lossyScale(), 0, false};
    it = ancestorIndex_.emplace(e.parent, slot).first;
  }
  e.ancestor = it->second;
  ++ancestors_[e.ancestor].refs;
}

void PhysicsWorld::ResolveAttachments() {
  for (BodyEntry& b : bodies_) b.colliders.clear();
  for (int i = 0; i < static_cast<int>(colliders_.size()); ++i) {
    ColliderEntry& e = colliders_[i];
    if (e.collider == nullptr) continue;
    Rigidbody* body = nullptr;
    for (const Transform* t = &e.collider->transform(); t != nullptr && body == nullptr; t = t->parent()) {
      if (Rigidbody* r = t->gameObject().GetComponent<Rigidbody>(); r != nullptr && r->world_ == this) body = r;
    }
    const int slot = body != nullptr ? body->slot_ : -1;
    if (slot != e.body) {
      e.dirty = true;
      if (e.inGrid) {
        grid_.Remove(i);
        e.inGrid = false;
      }
      ReleaseAncestor(e);
      e.parent = nullptr;
    }
    e.body = slot;
    if (slot >= 0) bodies_[slot].colliders.push_back(i);
  }
  attachmentsDirty_ = false;
}

// Three passes, so each static costs one look at its own transform and each shared parent one look
// per step: own changes first (a changed parent drops its shared record before anyone reads it), then
// the shared parents, then the shapes whose pose did change.
void PhysicsWorld::RefreshStatics() {
  const int n = static_cast<int>(colliders_.size());
  changedStatics_.clear();
  for (int i = 0; i < n; ++i) {
    ColliderEntry& e = colliders_[i];
    if (e.collider == nullptr || e.body >= 0) continue;
    const Transform& t = *e.self;
    if (t.parent() != e.parent) {
      ReleaseAncestor(e);
      e.parent = nullptr;
      // A body may have come into (or left) the chain of a static that was placed before.
      if (e.inGrid) attachmentsDirty_ = true;
      e.dirty = true;
    } else if (t.localPosition() != e.lp || t.localRotation() != e.lq || t.localScale() != e.ls) {
      e.dirty = true;
    }
    if (e.dirty) changedStatics_.push_back(i);
  }
  bool anyParentMoved = false;
  for (Ancestor& a : ancestors_) {
    if (a.refs == 0) continue;
    const Vec3 p = a.t->position(), sc = a.t->lossyScale();
    const Quat q = a.t->rotation();
    a.changed = p != a.p || q != a.q || sc != a.s;
    anyParentMoved |= a.changed;
    a.p = p;
    a.q = q;
    a.s = sc;
  }
  if (anyParentMoved) {
    changedStatics_.clear();
    for (int i = 0; i < n; ++i) {
      const ColliderEntry& e = colliders_[i];
      if (e.collider == nullptr || e.body >= 0) continue;
      if (e.dirty || (e.ancestor >= 0 && ancestors_[e.ancestor].changed)) changedStatics_.push_back(i);
    }
  }
  for (int i : changedStatics_) {
    ColliderEntry& e = colliders_[i];
    if (e.inGrid) grid_.Remove(i);
    e.shape = e.collider->ComputeWorldShape();
    grid_.Insert(i, e.shape.bounds);
    e.inGrid = true;
    e.dirty = false;
    Capture(e);
  }
  staticsPending_ = false;
}

void PhysicsWorld::RefreshBodyShapes(int bodySlot) {
  for (int ci : bodies_[bodySlot].colliders) colliders_[ci].shape = colliders_[ci].collider->ComputeWorldShape();
}

void PhysicsWorld::MoveBody(int bodySlot, const Vec3& delta) {
  Transform& t = bodies_[bodySlot].body->transform();
  t.SetPosition(t.position() + delta);
  for (int ci : bodies_[bodySlot].colliders) colliders_[ci].shape.Translate(delta);
}

// --- contacts ------------------------------------------------------------------------------------

void PhysicsWorld::Touch(int ia, int ib, bool trigger, const ContactPoint& onA, int sub) {
  const ColliderEntry& a = colliders_[ia];
  const ColliderEntry& b = colliders_[ib];
  const PairKey k = PairOf(a.key, b.key);
  Contact& c = contacts_[k];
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
  c.point = onA;
  if (!aFirst) c.point.normal = -c.point.normal;
  const Vec3 va = a.body >= 0 ? bodies_[a.body].body->velocity() : Vec3(0.0f);
  const Vec3 vb = b.body >= 0 ? bodies_[b.body].body->velocity() : Vec3(0.0f);
  c.relativeVelocity = aFirst ? vb - va : va - vb;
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
    const ShapeTests::Penetration p = ShapeTests::Overlap(a.shape, b.shape);
    if (p.hit && p.depth > 0.0f) Touch(ia, ib, true, ContactPoint{p.point, p.normal, -p.depth}, sub);
    return;
  }
  const bool dynA = ra != nullptr && !ra->isKinematic();
  const bool dynB = rb != nullptr && !rb->isKinematic();
  if (!dynA && !dynB) return;
  ShapeTests::Penetration p = ShapeTests::Overlap(a.shape, b.shape);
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
  if (attachmentsDirty_) ResolveAttachments();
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
    RefreshBodyShapes(bi);
    if (!b->detectCollisions() || bodies_[bi].colliders.empty()) continue;
    float inner = 1e30f;
    for (int ci : bodies_[bi].colliders) inner = std::min(inner, colliders_[ci].shape.innerRadius);
    const float travel = glm::length(b->velocity()) * dt;
    const float maxMove = std::max(0.02f, inner * 0.5f);
    moves_[bi] = std::max(1, std::min(MaxSubSteps, static_cast<int>(std::ceil(travel / maxMove))));
    subSteps = std::max(subSteps, moves_[bi]);
  }
  subSteps_ = subSteps;

  moved_.assign(bodies_.size(), 0);
  for (int sub = 0; sub < subSteps; ++sub) {
    for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
      Rigidbody* b = bodies_[bi].body;
      moved_[bi] = 0;
      if (b == nullptr) continue;
      // A body with m of the step's n sub-steps moves on those where its share of time ticks over;
      // its last move always falls on the step's last sub-step.
      const int m = moves_[bi];
      if ((sub + 1) * m / subSteps == sub * m / subSteps) continue;
      moved_[bi] = 1;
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
        for (int ci : bodies_[bi].colliders) colliders_[ci].shape.Translate(d);
      }
    }
    for (int bi = 0; bi < static_cast<int>(bodies_.size()); ++bi) {
      Rigidbody* b = bodies_[bi].body;
      if (b == nullptr || !b->detectCollisions()) continue;
      const BodyEntry& body = bodies_[bi];
      for (std::size_t k = 0; k < body.colliders.size(); ++k) {
        const int ci = body.colliders[k];
        if (moved_[bi]) {
          // Against statics: the broad phase narrows the course down to the few boxes nearby.
          Bounds q = colliders_[ci].shape.bounds;
          q.min -= Vec3(ContactOffset);
          q.max += Vec3(ContactOffset);
          grid_.Query(q, scratch_);
          for (int si : scratch_) TestPair(ci, si, sub);
        }
        // Against later bodies, each pair once, whenever either side moved.
        for (int bj = bi + 1; bj < static_cast<int>(bodies_.size()); ++bj) {
          Rigidbody* o = bodies_[bj].body;
          if (o == nullptr || !o->detectCollisions() || (!moved_[bi] && !moved_[bj])) continue;
          for (int cj : bodies_[bj].colliders) TestPair(ci, cj, sub);
        }
      }
    }
  }
  stepping_ = false;
  BuildEvents();
  Dispatch();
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
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    Contact& c = it->second;
    const bool touchedDuring = c.stamp == step_;
    const bool touchingNow = touchedDuring && c.lastSub == subSteps_ - 1;
    if (touchedDuring && !c.reported) {
      Push(events_, c.trigger ? K::TriggerEnter : K::CollisionEnter, c);
      c.reported = true;
    }
    if (!touchingNow) {
      // Passed through within one step: the start and the end are both reported, in that order.
      if (c.reported) Push(events_, c.trigger ? K::TriggerExit : K::CollisionExit, c);
      it = contacts_.erase(it);
      continue;
    }
    ++it;
  }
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
      const Collision collision(*self, *other, other->attachedRigidbody(), {e.point}, e.relativeVelocity);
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
  out.clear();
  const Vec3 dir = SafeNormalize(direction);
  if (dir == Vec3(0.0f) || !(maxDistance >= 0.0f)) return 0;
  // Colliders added since the last step are seen at once; statics the game moved since then are
  // seen from the next step on, so a ray never pays for a scan of every static.
  if (attachmentsDirty_ || staticsPending_) {
    if (attachmentsDirty_) ResolveAttachments();
    RefreshStatics();
  }
  auto test = [&](int i, bool bodyShape) {
    ColliderEntry& e = colliders_[i];
    if (!queriesHitTriggers_ && e.collider->isTrigger()) return;
    // Body shapes may have moved since the step (the game moves its objects in its callbacks).
    if (bodyShape) e.shape = e.collider->ComputeWorldShape();
    float d;
    Vec3 n;
    if (ShapeTests::Ray(e.shape, origin, dir, maxDistance, d, n)) out.push_back(RaycastHit{e.collider, origin + dir * d, n, d});
  };
  grid_.QueryRay(origin, dir, maxDistance, scratch_);
  for (int i : scratch_) test(i, false);
  for (const BodyEntry& b : bodies_) {
    for (int ci : b.colliders) test(ci, true);
  }
  std::stable_sort(out.begin(), out.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return static_cast<int>(out.size());
}

}  // namespace ff

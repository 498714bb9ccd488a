// One pair: does it touch, and if solid, how far apart must it go.
#include "platform/physics/ContactSolver.h"

#include "platform/physics/BodyTable.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactSet.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/ShapeTests.h"

namespace ff {

namespace {
constexpr float ContactOffset = BroadPhase::ContactOffset;

Vec3 FreezeMask(RigidbodyConstraints c) {
  using C = RigidbodyConstraints;
  return Vec3(HasFlag(c, C::FreezePositionX) ? 0.0f : 1.0f, HasFlag(c, C::FreezePositionY) ? 0.0f : 1.0f,
              HasFlag(c, C::FreezePositionZ) ? 0.0f : 1.0f);
}
}  // namespace

void ContactSolver::TestPair(int ia, int ib, int sub) {
  ColliderRecord& a = table_.collider(ia);
  ColliderRecord& b = table_.collider(ib);
  if (a.body == b.body) return;
  const Bounds grown{a.shape.bounds.min - Vec3(ContactOffset), a.shape.bounds.max + Vec3(ContactOffset)};
  if (!grown.Overlaps(b.shape.bounds)) return;
  const ContactSet::PairKey pair = ContactSet::PairOf(a.key, b.key);
  if (contacts_.Ignored(pair)) return;
  Rigidbody* ra = a.body >= 0 ? table_.body(a.body).body : nullptr;
  Rigidbody* rb = b.body >= 0 ? table_.body(b.body).body : nullptr;
  const Vec3 va = ra != nullptr ? ra->velocity() : Vec3(0.0f), vb = rb != nullptr ? rb->velocity() : Vec3(0.0f);
  const bool trigger = a.collider->isTrigger() || b.collider->isTrigger();
  if (trigger) {
    // A trigger pair that touched earlier in this step has had its start; only the last sub-step
    // can tell whether it still touches at the end, so the sub-steps between need not test it.
    if (sub < subSteps_ - 1) {
      if (const ContactSet::Contact* c = contacts_.Find(pair); c != nullptr && c->stamp == step_ && c->a) return;
    }
    // A trigger's contact carries no point to anyone (trigger callbacks get the collider only).
    if (ShapeTests::Intersects(a.shape, b.shape)) {
      contacts_.Touch(a.key, a.ref, b.key, b.ref, true, ContactPoint{b.shape.center, Vec3(0.0f, 1.0f, 0.0f), 0.0f},
                      va, vb, step_, sub);
    }
    return;
  }
  const bool dynA = ra != nullptr && !ra->isKinematic();
  const bool dynB = rb != nullptr && !rb->isKinematic();
  if (!dynA && !dynB) return;
  ShapeTests::Penetration p = ShapeTests::Overlap(a.shape, b.shape, ContactOffset);
  if (!p.hit || p.depth < -ContactOffset) return;
  contacts_.Touch(a.key, a.ref, b.key, b.ref, false, ContactPoint{p.point, p.normal, -p.depth}, va, vb, step_, sub);
  if (p.depth <= 0.0f) return;
  // Push apart by inverse mass and remove the approaching part of the velocity.
  const float wa = dynA ? 1.0f / ra->mass() : 0.0f, wb = dynB ? 1.0f / rb->mass() : 0.0f;
  const Vec3 n = p.normal;
  if (dynA) {
    const Vec3 mask = FreezeMask(ra->constraints());
    broad_.MoveBody(a.body, n * (p.depth * wa / (wa + wb)) * mask);
  }
  if (dynB) {
    const Vec3 mask = FreezeMask(rb->constraints());
    broad_.MoveBody(b.body, -n * (p.depth * wb / (wa + wb)) * mask);
  }
  const float approach = glm::dot(va - vb, n);
  if (approach < 0.0f) {
    if (dynA) ra->SetVelocity(va - n * (approach * wa / (wa + wb)));
    if (dynB) rb->SetVelocity(vb + n * (approach * wb / (wa + wb)));
  }
}

}  // namespace ff

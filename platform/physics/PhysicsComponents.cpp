// Colliders and bodies keep their settings behind setters, so each field is read into the current
// value and written back: absent fields keep the defaults.
#include "platform/physics/PhysicsComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace ff {

namespace {
// Shared by the three collider kinds: each of their readers runs it first, then handles the fields
// of its own shape.
void ReadCollider(Collider& c, FieldReader& f) {
  Vec3 center = c.center();
  f.Read("center", center);
  c.SetCenter(center);
  bool trigger = c.isTrigger();
  f.Read("isTrigger", trigger);
  c.SetIsTrigger(trigger);
}
}  // namespace

// Rigidbody is registered last, so finding it means an earlier call already went through all four
// kinds. Keep it last: a kind registered after it would not be covered by that check.
void RegisterPhysicsComponents(ComponentRegistry& registry) {
  if (registry.Has("Rigidbody")) return;
  registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    Vec3 size = c.size();
    f.Read("size", size);
    c.SetSize(size);
  });
  registry.Register<SphereCollider>("SphereCollider", [](SphereCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    float radius = c.radius();
    f.Read("radius", radius);
    c.SetRadius(radius);
  });
  registry.Register<CapsuleCollider>("CapsuleCollider", [](CapsuleCollider& c, FieldReader& f) {
    ReadCollider(c, f);
    float radius = c.radius(), height = c.height();
    int direction = c.direction();
    f.Read("radius", radius);
    f.Read("height", height);
    f.Read("direction", direction);
    // Checked before the capsule's own setters run, though the center and trigger flag are already
    // set by then. With no direction in the data, the collider's current one is what gets tested.
    if (direction < 0 || direction > 2) f.reader().Fail("", "a CapsuleCollider's direction is 0, 1 or 2");
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(direction);
  });
  registry.Register<Rigidbody>("Rigidbody", [](Rigidbody& b, FieldReader& f) {
    // All the current values are taken before the first setter runs, so no setter can influence
    // what another field falls back to.
    bool kinematic = b.isKinematic(), gravity = b.useGravity(), detect = b.detectCollisions();
    float mass = b.mass(), drag = b.drag(), angularDrag = b.angularDrag();
    // The flags are read as one plain number, so several frozen axes arrive combined in a single
    // field.
    int constraints = static_cast<int>(b.constraints());
    f.Read("isKinematic", kinematic);
    f.Read("useGravity", gravity);
    f.Read("detectCollisions", detect);
    f.Read("mass", mass);
    f.Read("drag", drag);
    f.Read("angularDrag", angularDrag);
    f.Read("constraints", constraints);
    b.SetIsKinematic(kinematic);
    b.SetUseGravity(gravity);
    b.SetDetectCollisions(detect);
    b.SetMass(mass);
    b.SetDrag(drag);
    b.SetAngularDrag(angularDrag);
    // Going through unsigned keeps the bit pattern: -1 becomes a value with every bit set.
    b.SetConstraints(static_cast<RigidbodyConstraints>(static_cast<unsigned>(constraints)));
  });

}

}  // namespace ff

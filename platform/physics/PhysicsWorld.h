// The physics world: an engine service (engine.Service<PhysicsWorld>()) that steps every body after
// the behaviours' physics-step callbacks, resolves contacts, and then reports contact starts and ends
// through ContactDispatch. Also answers ray casts and keeps the pairs told to ignore each other. The
// world holds the registrations and runs the step; each job of the step is a part of its own (see
// the members below).
#pragma once

#include <limits>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/PoseListener.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Vector.h"
#include "platform/physics/BodyTable.h"
#include "platform/physics/BroadPhase.h"
#include "platform/physics/ContactSet.h"
#include "platform/physics/ContactSolver.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/RayQuery.h"
#include "platform/physics/RestTracker.h"
#include "platform/physics/StaticCache.h"

namespace ff {

class Collider;
class Engine;
class Rigidbody;
class Transform;

class PhysicsWorld : public EngineSystem, public PoseListener {
 public:
  FramePlace Place() const override { return {FramePhase::AfterPhysicsCallbacks, SystemPriority::Physics}; }
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  const Vec3& gravity() const { return gravity_; }
  void SetGravity(const Vec3& g) { gravity_ = g; }
  // Whether ray casts report trigger colliders (on by default).
  bool queriesHitTriggers() const { return queriesHitTriggers_; }
  void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

  void AfterPhysicsCallbacks(float stepDelta) override { Step(stepDelta); }
  // Integrates, resolves, then dispatches the contact callbacks of this step.
  void Step(float dt);

  // Every hit along the ray, nearest first. `direction` need not be unit length.
  std::vector<RaycastHit> RaycastAll(const Vec3& origin, const Vec3& direction,
                                     float maxDistance = std::numeric_limits<float>::infinity());
  // The same into a caller-owned list (cleared first), so a per-step ray allocates nothing.
  int RaycastAll(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out);
  // The same without the colliders of bodies that detect no collisions (items carried on a runner or
  // shed by one). Those move with their runner on every step, so a ray that has no use for them would
  // take each one's shape afresh: a runner's whole stack became a cost of every step.
  int RaycastColliding(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out);
  // The same against the colliders that belong to no body alone (the course's roads and towers):
  // their grid is all it looks at, where a ray that may meet bodies goes over every body's shapes.
  int RaycastStatics(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out);

  // Stops (or resumes) every contact between the two colliders; a running contact ends with an exit.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  int colliderCount() const { return static_cast<int>(table_.colliders.LiveCount()); }
  // Sub-steps the last step took: what a fast runner costs (benchmarks log it beside slow frames).
  int lastSubSteps() const { return subSteps_; }
  int bodyCount() const { return static_cast<int>(table_.bodies.LiveCount()); }

  // --- called by the components
  void Register(Collider& c);
  void Unregister(Collider& c);
  void Forget(Collider& c);  // destroyed: drops its ignored pairs
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  void MarkDirty(Collider& c);
  // A static collider's transform (or an ancestor) was edited: the static is looked at in the next
  // refresh of the statics.
  void PoseChanged(const Transform& t) override;

 private:
  using Key = ContactSet::Key;

  static Key KeyOf(const Collider& c);
  Rigidbody* BodyOf(const Collider& c) const;
  void SyncAttachments();
  void MarkForLookup(int colliderSlot);
  void MarkSubtreeForLookup(const SceneObject& object);
  void ChangeHands(int colliderSlot);
  void ResolveAttachments();
  void RefreshStatics();
  // Velocities, and how many sub-steps each body's speed needs; returns the step's sub-steps.
  int Integrate(float dt);
  void MoveBodies(int sub, int subSteps, float dt);
  // A side of a running contact that nothing can have changed in this step.
  bool Unchanged(const Ref<Collider>& c) const;
  int Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
              bool skipNonColliding, bool withBodies = true);
  void SizeScratch();

  Engine* engine_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = true;
  // The parts of the step, in the order it runs them: the slot tables and the body shapes' cache,
  // the statics' shapes and poses, rest, the broad phase and the contact solver, the running
  // contacts; the ray casts beside them.
  BodyTable table_;
  StaticCache statics_{table_, *this};
  RestTracker rest_{table_};
  BroadPhase broad_{table_};
  ContactSet contacts_;
  ContactSolver solver_{table_, contacts_, broad_};
  RayQuery rays_{table_};
  bool attachmentsDirty_ = true;    // a static changed parent: look all up
  std::vector<int> pendingAttach_;  // colliders whose body may have changed: look up only these
  std::vector<int> moves_;  // sub-steps each body takes this step
  long long step_ = 0;
  int subSteps_ = 1;
  bool stepping_ = false;
};

}  // namespace ff

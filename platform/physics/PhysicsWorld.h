// The physics world: an engine service (engine.Service<PhysicsWorld>()) that steps every body after
// the behaviours' physics-step callbacks, resolves contacts, and then reports contact starts and ends
// through ContactDispatch. Also answers ray casts and keeps the pairs told to ignore each other.
#pragma once

#include <cstdint>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/PoseListener.h"
#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Rotation.h"
#include "platform/math/Vector.h"
#include "platform/physics/ContactDispatch.h"
#include "platform/physics/ContactPoint.h"
#include "platform/physics/RaycastHit.h"
#include "platform/physics/StaticGrid.h"
#include "platform/physics/WorldShape.h"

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

  // Stops (or resumes) every contact between the two colliders; a running contact ends with an exit.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;

  int colliderCount() const { return liveColliders_; }
  // Sub-steps the last step took: what a fast runner costs (benchmarks log it beside slow frames).
  int lastSubSteps() const { return subSteps_; }
  int bodyCount() const { return liveBodies_; }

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
  using Key = std::uint64_t;
  using PairKey = std::pair<Key, Key>;
  // The world pose of a parent shared by static colliders: checked once per step for all of them.
  struct Ancestor {
    const Transform* t = nullptr;
    Vec3 p{0.0f};
    Quat q{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 s{1.0f};
    int refs = 0;
    bool changed = false;
    long long checkedAt = -1;  // the refresh of the statics that last compared it (and so `changed`)
  };
  // Hot fields first: the per-step static check streams through these.
  struct ColliderEntry {
    Collider* collider = nullptr;
    const Transform* self = nullptr;
    Ref<Collider> ref;
    Key key = 0;
    int body = -1;  // slot in bodies_, -1 when static
    bool inGrid = false;
    bool dirty = true;
    // The static's own local pose when its shape was taken, and its parent's shared record.
    const Transform* parent = nullptr;
    Vec3 lp{0.0f};
    Quat lq{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 ls{1.0f};
    int ancestor = -1;
    WorldShape shape;
    // A body collider's world pose when its shape was last computed; the shape is reused while the
    // pose and the settings stay the same and no sub-step has moved the shape on its own.
    bool shapeFresh = false;
    std::uint32_t poseVersion = 0;  // the transform's pose version then
    Vec3 wp{0.0f};
    Quat wq{1.0f, 0.0f, 0.0f, 0.0f};
    Vec3 ws{1.0f};
    // A kinematic body's collider as its pairs were last tested: the transform's pose version then
    // (taken while the pose was current, so any later edit changes it) and whether its settings have
    // stayed the same since. A body whose colliders all still match is at rest (see Step).
    bool tested = false;
    std::uint32_t testedVersion = 0;
    // A static's shape was last taken for this step (the first step that sees the change).
    long long staticChangedAt = -1;
    bool pendingAttach = false;  // its body is to be looked up again (new, or a body came or went)
    bool inRestGrid = false;     // its body is at rest: placed in the rest grid
    bool suspect = false;        // in suspects_: to be looked at in the next refresh of the statics
    bool watched = false;        // a static whose transform tells this world of its changes
  };
  // A collider of a colliding body as the pair loop sees it: its bounds kept next to each other so
  // that rejecting a far pair costs a few compares, not a visit to the collider's whole record.
  struct Active {
    Bounds bounds;
    int collider = -1;
    int body = -1;
    bool dynamic = false;  // only these move while the pairs are resolved (fixed for the step)
  };
  struct BodyEntry {
    Rigidbody* body = nullptr;
    std::vector<int> colliders;
    // Kinematic and still at the end of the last step: a candidate for rest in the next one.
    bool restReady = false;
  };
  struct Contact {
    Ref<Collider> a, b;
    bool trigger = false;
    bool reported = false;
    long long stamp = -1;  // step in which the pair last touched
    int lastSub = -1;      // sub-step of that touch
    ContactPoint point;    // on a, normal towards a
    Vec3 relativeVelocity{0.0f};  // b's velocity minus a's
  };
  struct Event {
    ContactDispatch::Kind kind;
    Ref<Collider> self, other;
    ContactPoint point;
    Vec3 relativeVelocity{0.0f};
  };

  static Key KeyOf(const Collider& c);
  static PairKey PairOf(Key a, Key b) { return a < b ? PairKey{a, b} : PairKey{b, a}; }
  void Capture(ColliderEntry& e);
  void ReleaseAncestor(ColliderEntry& e);
  bool AncestorMoved(int ancestor);
  void Suspect(int colliderSlot);
  void Watch(int colliderSlot);
  void Unwatch(int colliderSlot);
  Rigidbody* BodyOf(const Collider& c) const;
  void SyncAttachments();
  void MarkForLookup(int colliderSlot);
  void MarkSubtreeForLookup(const SceneObject& object);
  void ChangeHands(int colliderSlot);
  void ResolveAttachments();
  void RefreshStatics();
  void RefreshBodyShapes(int bodySlot);
  void RefreshShape(int colliderSlot);
  void TranslateShape(int colliderSlot, const Vec3& d);
  void TestBodies(int sub);
  void TestPair(int ia, int ib, int sub);
  void Touch(int ia, int ib, bool trigger, const ContactPoint& onA, int sub);
  // Where the pair's contact is, or would be inserted, in contacts_.
  std::size_t ContactIndex(const PairKey& k) const;
  // The running contact of the pair, or null.
  const Contact* FindContact(const PairKey& k) const;
  void MoveBody(int bodySlot, const Vec3& delta);
  Bounds SweptBounds(int colliderSlot, const Vec3& velocity, float dt) const;
  bool PathIsClear(int bodySlot, float dt);
  void FindResting();
  void UpdateRestGrid();
  void RecordResting();
  bool Unchanged(const Ref<Collider>& c) const;
  void BuildEvents();
  void EndContactsOf(Key key);
  void Dispatch();
  void Push(std::vector<Event>& out, ContactDispatch::Kind kind, const Contact& c);
  int Raycast(const Vec3& origin, const Vec3& direction, float maxDistance, std::vector<RaycastHit>& out,
              bool skipNonColliding);
  void SizeScratch();

  Engine* engine_;
  Vec3 gravity_{0.0f, -9.81f, 0.0f};
  bool queriesHitTriggers_ = true;
  std::vector<ColliderEntry> colliders_;
  std::vector<int> freeColliders_;
  std::vector<BodyEntry> bodies_;
  std::vector<int> freeBodies_;
  int liveColliders_ = 0;
  int liveBodies_ = 0;
  bool attachmentsDirty_ = true;   // a static changed parent: look all up
  std::vector<int> pendingAttach_;  // colliders whose body may have changed: look up only these
  bool staticsPending_ = true;
  StaticGrid grid_;
  std::vector<Ancestor> ancestors_;
  std::vector<int> freeAncestors_;
  // Shared parents by address, sorted for lookup only (never walked in order). A flat list with room
  // made as colliders are added: a static that meets a new parent mid-play takes nothing from the heap.
  std::vector<std::pair<const Transform*, int>> ancestorIndex_;
  // Running contacts sorted by pair: ordered like a map, but a contact that starts reuses the room
  // one that ended left, so a steady stream of touches allocates nothing.
  std::vector<std::pair<PairKey, Contact>> contacts_;
  // The pairs of contacts_, place for place: a touch looks its pair up in this compact list, which a
  // field of pickups inside the sensors asks for many times a step.
  std::vector<PairKey> contactKeys_;
  std::set<PairKey> ignored_;
  std::vector<Event> events_;
  std::vector<Event> dispatching_;
  // A body collider as the ray casts last saw it: its bounds hold while the transform's pose version
  // is the same (settings changes and membership changes drop the whole list).
  struct RayBody {
    const Transform* t = nullptr;
    std::uint32_t version = 0;
    int slot = -1;
    Bounds bounds;
    bool current = false;
  };
  std::vector<RayBody> rayBodies_;  // in body order, then in each body's collider order
  bool rayBodiesValid_ = false;
  std::vector<int> scratch_;
  std::vector<int> changedStatics_;
  // Statics that may have changed since the last refresh: new, marked dirty, changed hands, or told
  // by their transform that it (or an ancestor) was edited. A refresh looks at these only, so a
  // course that lies still costs nothing per step however many statics it has.
  std::vector<int> suspects_;
  // The transforms of statics by address, with each one's collider slot: for finding who a change
  // is about (sorted for lookup only, never walked in order; room made as colliders are added).
  std::vector<std::pair<const Transform*, int>> watchIndex_;
  long long refreshes_ = 0;
  std::vector<int> moves_;  // sub-steps each body takes this step
  std::vector<char> moved_;
  std::vector<char> resting_;       // body slot: at rest for the whole of this step
  std::vector<int> changedStaticsSinceStep_;  // statics whose shape was taken since the last step
  std::vector<Active> active_;  // in body order, then in each body's collider order
  std::vector<int> activeOf_;   // collider slot to its index in active_, or -1
  std::vector<int> bodyEnd_;    // body slot to the index in active_ just past its colliders
  std::vector<int> movedActive_;    // indices in active_ whose body moves in this sub-step
  std::vector<int> awake_;           // indices in active_ of bodies not at rest, in order
  std::vector<int> awakeDynamic_;    // those of them on dynamic bodies
  std::vector<int> awakeKinematic_;  // and on kinematic ones
  std::vector<int> movedDynamicActive_;  // awake dynamic ones that move in this sub-step
  std::vector<int> sweep_;          // awake kinematic ones, ordered along x
  StaticGrid restGrid_;             // colliders of resting bodies, placed as they lie
  std::vector<std::pair<int, int>> near_;  // pairs of those whose bounds may touch, lower index first
  long long step_ = 0;
  int subSteps_ = 1;
  bool stepping_ = false;
};

}  // namespace ff

// Which pairs of colliders a sub-step tests. Each colliding body meets the statics near it (when it
// moved) through the static grid and the resting bodies through the rest grid, and every later body
// (when either moved), in body order: the order decides how dynamic bodies are pushed apart, so it is
// kept. The colliders of colliding bodies are listed once per step with a copy of their bounds side
// by side, so rejecting a far pair costs a few compares rather than a visit to the collider's record;
// the pairs of kinematic bodies that can touch are found up front by a sweep along x.
#pragma once

#include <utility>
#include <vector>

#include "platform/math/Vector.h"
#include "platform/physics/Bounds.h"

namespace ff {

class BodyTable;
class ContactSolver;
class RestTracker;
class StaticGrid;

class BroadPhase {
 public:
  // Resting shapes closer than this still count as touching, so a body held on a surface by a
  // velocity without a downward part keeps its contact instead of flickering between enter and exit.
  static constexpr float ContactOffset = 0.01f;

  explicit BroadPhase(BodyTable& table) : table_(table) {}

  // The per-step lists hold one entry per body or collider slot; sized as the slot tables grow.
  void Reserve(std::size_t bodies, std::size_t colliders);

  // A body whose whole path through the step meets no other shape's bounds (nor the path of another
  // body) has nothing to pass, and needs no sub-steps.
  bool PathIsClear(int bodySlot, float dt, StaticGrid& statics, RestTracker& rest);

  // Lists the colliders of the bodies that collide, for the step: nothing in the step adds or removes
  // bodies or changes which of them collide.
  void BeginStep(const RestTracker& rest);
  // Whether the body moves in the sub-step being run.
  void SetMoved(int bodySlot, bool moved) { moved_[bodySlot] = moved ? 1 : 0; }
  // Tests every pair that may touch in sub-step `sub` through `solver`.
  void TestPairs(int sub, StaticGrid& statics, StaticGrid& resting, ContactSolver& solver);

  // Moves a collider's shape (and the pair loop's copy of its bounds) by `d`, or a body's with it.
  void TranslateShape(int colliderSlot, const Vec3& d);
  void MoveBody(int bodySlot, const Vec3& delta);

 private:
  // A collider of a colliding body as the pair loop sees it.
  struct Active {
    Bounds bounds;
    int collider = -1;
    int body = -1;
    bool dynamic = false;  // only these move while the pairs are resolved (fixed for the step)
  };
  Bounds SweptBounds(int colliderSlot, const Vec3& velocity, float dt) const;

  BodyTable& table_;
  std::vector<int> scratch_;
  std::vector<char> moved_;
  std::vector<Active> active_;  // awake ones, in body order, then in each body's collider order
  std::vector<int> activeOf_;   // collider slot to its index in active_, or -1
  std::vector<int> bodyEnd_;    // body slot to the index in active_ just past its colliders
  std::vector<int> movedActive_;         // indices in active_ whose body moves in this sub-step
  std::vector<int> awake_;               // indices in active_ of bodies not at rest, in order
  std::vector<int> awakeDynamic_;        // those of them on dynamic bodies
  std::vector<int> awakeKinematic_;      // and on kinematic ones
  std::vector<int> movedDynamicActive_;  // awake dynamic ones that move in this sub-step
  std::vector<int> sweep_;               // awake kinematic ones, ordered along x
  std::vector<std::pair<int, int>> near_;  // pairs of those whose bounds may touch, lower index first
};

}  // namespace ff

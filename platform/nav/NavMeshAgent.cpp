// Placing, planning, walking and turning of a navigation agent.
#include "platform/nav/NavMeshAgent.h"

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"
#include "platform/math/Rotation.h"
#include "platform/nav/NavMesh.h"

namespace ff {

namespace cp = ConvexPolygon2D;

// Keeps a point on the navigation mesh, walks it along a planned path and copies it to the
// object's transform. Place seats the point and records its polygon, region and mesh version;
// Replan plans from that seat, and Step walks the plan's legs. The object stands at nextPosition_
// + Up(), so positions are converted by Up() on the way in and out. OnEnable has to run first,
// since it fetches the mesh. A copy takes over the settings only, not the seat, path or
// destination.
NavMeshAgent::NavMeshAgent(const NavMeshAgent& o)
    : Cloneable(o),
      speed_(o.speed_),
      angularSpeed_(o.angularSpeed_),
      baseOffset_(o.baseOffset_),
      updatePosition_(o.updatePosition_),
      updateRotation_(o.updateRotation_),
      updateUpAxis_(o.updateUpAxis_),
      isStopped_(o.isStopped_) {}

void NavMeshAgent::OnEnable() {
  mesh_ = &engine().Service<NavMesh>();
  mesh_->Register(*this);
  path_.corners.reserve(mesh_->polygons().size() + 1);
  path_.legPolygons.reserve(mesh_->polygons().size());
  placed_ = false;
  // Stands in as the agent's point if Place finds nothing, as on an empty mesh; Step then tries
  // again.
  nextPosition_ = transform().position() - Up();
  Place(transform().position(), -1);
}

void NavMeshAgent::OnDisable() {
  ResetPath();
  if (mesh_ != nullptr) mesh_->Unregister(*this);
  mesh_ = nullptr;
  placed_ = false;
}

// Nothing is written until a hit is certain, so a failed call leaves the earlier seat intact. A
// region of -1 searches the whole mesh.
bool NavMeshAgent::Place(const Vec3& objectPosition, int region) {
  if (mesh_ == nullptr || mesh_->empty()) return false;
  const NavHit hit = mesh_->FindNearest(objectPosition - Up(), region);
  if (!hit.hit) return false;
  nextPosition_ = hit.position;
  ground_ = cp::Ground(hit.position);
  polygon_ = hit.polygon;
  region_ = hit.region;
  meshVersion_ = mesh_->version();
  placed_ = true;
  return true;
}

void NavMeshAgent::OnMeshRebuilt() {
  // Read before placed_ is cleared. Polygon indices of the old mesh mean nothing now, so the path
  // goes, but the destination stays and is planned again.
  const Vec3 from = placed_ ? nextPosition_ + Up() : transform().position();
  placed_ = false;
  hasPath_ = false;
  DropPath();
  // Room for a path over every polygon, made now (the mesh is built with the level), not on a chase.
  path_.corners.reserve(mesh_->polygons().size() + 1);
  path_.legPolygons.reserve(mesh_->polygons().size());
  if (Place(from, -1) && hasDestination_) Replan();
}

void NavMeshAgent::SetUpdatePosition(bool on) {
  if (on && !updatePosition_ && mesh_ != nullptr) {
    // The object may have been moved while updates were off; without a new seat the next Step
    // would pull it back to the old point.
    if (Place(transform().position(), -1) && hasDestination_) Replan();
  }
  updatePosition_ = on;
}

void NavMeshAgent::SetNextPosition(const Vec3& position) {
  if (!placed_) {
    nextPosition_ = position;
    if (mesh_ != nullptr) Place(position + Up(), -1);
    return;
  }
  // Keeps to the current region: a position over another one ends at the nearest point of this
  // region.
  Place(position + Up(), region_);
  if (hasDestination_) Replan();
}

bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (mesh_ == nullptr) return false;
  if (!placed_ || meshVersion_ != mesh_->version()) {
    if (!Place(placed_ ? nextPosition_ + Up() : transform().position(), -1)) return false;
  }
  destination_ = target;
  hasDestination_ = true;
  Replan();
  // Also true for a target out of reach, because the plan then ends at the nearest point of the
  // agent's region.
  return hasPath_;
}

// The path's lists keep their room: the next plan fills them again.
void NavMeshAgent::DropPath() {
  path_.corners.clear();
  path_.legPolygons.clear();
  path_.complete = false;
}

void NavMeshAgent::ResetPath() {
  hasDestination_ = false;
  hasPath_ = false;
  DropPath();
  leg_ = 0;
  velocity_ = Vec3(0.0f);
}

bool NavMeshAgent::Warp(const Vec3& position) {
  // Placed first, so a failed warp keeps the current path.
  if (!Place(position, -1)) return false;
  ResetPath();
  if (updatePosition_) transform().SetPosition(nextPosition_ + Up());
  return true;
}

void NavMeshAgent::Replan() {
  NavHit here;
  here.hit = true;
  here.position = nextPosition_;
  here.polygon = polygon_;
  here.region = region_;
  mesh_->FindPath(here, destination_, path_);
  leg_ = 0;
  hasPath_ = path_.corners.size() >= 2;
  // Where tops overlap, the plan may start on another polygon than the seated one.
  if (hasPath_) polygon_ = path_.legPolygons[0];
}

bool NavMeshAgent::isOnNavMesh() const {
  return mesh_ != nullptr && placed_ && meshVersion_ == mesh_->version();
}

float NavMeshAgent::remainingDistance() const {
  if (!hasPath_ || !isOnNavMesh()) return 0.0f;
  const auto& polys = mesh_->polygons();
  float sum = 0.0f;
  Vec2 from = ground_;
  for (std::size_t k = leg_; k + 1 < path_.corners.size(); ++k) {
    const Vec2 to = cp::Ground(path_.corners[k + 1]);
    const Vec2 d = to - from;
    const float len = glm::length(d);
    if (len > 1e-7f) {
      // Length is measured along the slope: 3 units of ground at a rise of 0.75 count as 3 * 1.25
      // = 3.75.
      const float rise = glm::dot(polys[path_.legPolygons[k]].slope, d / len);
      sum += len * std::sqrt(1.0f + rise * rise);
    }
    from = to;
  }
  return sum;
}

void NavMeshAgent::Step(float delta) {
  if (mesh_ == nullptr || mesh_->empty()) return;
  if (!placed_ || meshVersion_ != mesh_->version()) {
    if (!Place(updatePosition_ ? transform().position() : nextPosition_ + Up(), -1)) return;
    if (hasDestination_) Replan();
  }
  // Taken after any new seating, so that jump counts neither as velocity nor as motion to turn
  // towards.
  const Vec3 before = nextPosition_;
  velocity_ = Vec3(0.0f);
  if (hasPath_ && !isStopped_ && delta > 0.0f) {
    const auto& polys = mesh_->polygons();
    const std::size_t legs = path_.legPolygons.size();
    float budget = speed_ * delta;
    while (budget > 0.0f && leg_ < legs) {
      polygon_ = path_.legPolygons[leg_];
      const Vec2 target = cp::Ground(path_.corners[leg_ + 1]);
      const Vec2 d = target - ground_;
      const float len = glm::length(d);
      const Vec2 dir = len > 1e-7f ? d / len : Vec2(0.0f);
      // Speed is along the slope, not its shadow on the ground.
      const float rise = glm::dot(polys[polygon_].slope, dir);
      const float stretch = std::sqrt(1.0f + rise * rise);
      // What a finished leg leaves over goes to the next: with a budget of 0.1 and 0.04 left on
      // this leg, 0.06 carries on. A leg of no length costs nothing and is passed here.
      if (budget >= len * stretch) {
        budget -= len * stretch;
        ground_ = target;
        ++leg_;
        if (leg_ < legs) polygon_ = path_.legPolygons[leg_];
      } else {
        ground_ += dir * (budget / stretch);
        budget = 0.0f;
      }
    }
    nextPosition_ = polys[polygon_].Surface(ground_);
    velocity_ = (nextPosition_ - before) / delta;
  }
  if (updateRotation_) Turn(nextPosition_ - before, delta);
  if (updatePosition_) transform().SetPosition(nextPosition_ + Up());
}

void NavMeshAgent::Turn(const Vec3& motion, float delta) {
  const Vec2 g = cp::Ground(motion);
  if (glm::length(g) < 1e-6f) return;
  Transform& t = transform();
  const Vec3 fwd = t.forward();
  const float current = std::atan2(fwd.x, fwd.z) * Mathf::Rad2Deg;
  const float wanted = std::atan2(g.x, g.y) * Mathf::Rad2Deg;
  const float maxTurn = angularSpeed_ * delta;
  // Limits the turn per step: at 120 degrees a second and a delta of 0.02, at most 2.4 degrees.
  const float turn = Mathf::Clamp(Mathf::DeltaAngle(current, wanted), -maxTurn, maxTurn);
  if (updateUpAxis_) {
    // Builds the rotation from yaw alone, dropping any tilt; the other branch turns the existing
    // rotation about world up and keeps it.
    t.SetRotation(Rotation::AngleAxis(current + turn, Vectors::Up));
  } else {
    t.SetRotation(Rotation::AngleAxis(turn, Vectors::Up) * t.rotation());
  }
}

}  // namespace ff

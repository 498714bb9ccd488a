// A walker on the navigation mesh. It keeps its own position on the surface (nextPosition) and walks it
// towards the destination over the polygons of its connected region, never off the mesh; when the
// destination is elsewhere (another region, the air beyond an edge) it walks to the nearest point it
// can reach and stops there. It writes the object's position and heading only when asked to, so a
// rigid body can take the object over and hand it back.
//
// The NavMesh service advances every enabled agent once per physics step, after the behaviours'
// physics-step callbacks. Speed is reached at once (no acceleration), which keeps chases exact.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Component.h"
#include "platform/nav/NavPath.h"

namespace ff {

class NavMesh;

class NavMeshAgent final : public Cloneable<NavMeshAgent, Component> {
 public:
  NavMeshAgent() = default;
  // Settings only: the copy is placed on the mesh when it is enabled.
  NavMeshAgent(const NavMeshAgent& o);

  // --- settings
  float speed() const { return speed_; }  // units per second along the surface
  void SetSpeed(float s) { speed_ = s < 0.0f ? 0.0f : s; }
  float angularSpeed() const { return angularSpeed_; }  // degrees per second of heading change
  void SetAngularSpeed(float s) { angularSpeed_ = s < 0.0f ? 0.0f : s; }
  // Height of the object's origin above the surface point it stands on.
  float baseOffset() const { return baseOffset_; }
  void SetBaseOffset(float h) { baseOffset_ = h; }

  // While on, the object's position is the agent's. Turning it back on takes the agent to where the
  // object is now (onto the mesh), so an object that was moved by its body resumes from there.
  bool updatePosition() const { return updatePosition_; }
  void SetUpdatePosition(bool on);
  // While on, the object turns its heading towards its motion at angularSpeed.
  bool updateRotation() const { return updateRotation_; }
  void SetUpdateRotation(bool on) { updateRotation_ = on; }
  // While on, the turns keep the object upright; while off, they leave its tilt alone.
  bool updateUpAxis() const { return updateUpAxis_; }
  void SetUpdateUpAxis(bool on) { updateUpAxis_ = on; }
  // A stopped agent keeps its path but does not walk it.
  bool isStopped() const { return isStopped_; }
  void SetIsStopped(bool stopped) { isStopped_ = stopped; }

  // --- state
  // The agent's point on the surface (without baseOffset). Setting it moves the agent to the nearest
  // point of its own region and re-plans towards the destination.
  const Vec3& nextPosition() const { return nextPosition_; }
  void SetNextPosition(const Vec3& position);
  const Vec3& destination() const { return destination_; }
  // Plans at once; false when the agent is not enabled or there is no mesh to walk on.
  bool SetDestination(const Vec3& target);
  void ResetPath();
  // Puts the agent on the nearest point of the whole mesh, any region, and drops its path.
  bool Warp(const Vec3& position);

  bool hasPath() const { return hasPath_; }
  // False when the destination lies off the agent's region: the path ends at the nearest reachable point.
  bool isPathComplete() const { return hasPath_ && path_.complete; }
  // Along the rest of the path; 0 without one.
  float remainingDistance() const;
  const NavPath& path() const { return path_; }
  Vec3 velocity() const { return velocity_; }
  bool isOnNavMesh() const;
  int region() const { return placed_ ? region_ : -1; }

  // --- called by NavMesh
  void Step(float delta);
  void OnMeshRebuilt();
  void DetachFromMesh() { mesh_ = nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Place(const Vec3& objectPosition, int region);
  void Replan();
  void Turn(const Vec3& motion, float delta);
  Vec3 Up() const { return Vec3(0.0f, baseOffset_, 0.0f); }

  float speed_ = 3.5f;
  float angularSpeed_ = 120.0f;
  float baseOffset_ = 0.0f;
  bool updatePosition_ = true;
  bool updateRotation_ = true;
  bool updateUpAxis_ = true;
  bool isStopped_ = false;

  NavMesh* mesh_ = nullptr;
  unsigned meshVersion_ = 0;
  bool placed_ = false;
  Vec3 nextPosition_{0.0f};
  Vec2 ground_{0.0f};
  int polygon_ = -1;
  int region_ = -1;
  Vec3 destination_{0.0f};
  bool hasDestination_ = false;
  bool hasPath_ = false;
  NavPath path_;
  void DropPath();
  std::size_t leg_ = 0;
  Vec3 velocity_{0.0f};
};

}  // namespace ff

// The navigation mesh of the level, an engine service: walkable polygons from the tops of the
// platforms, linked where they touch, and the queries agents need. It is also the engine system that
// moves every navigation agent once per physics step, after the behaviours' physics-step callbacks
// (which is where the game sets destinations), so a destination set in a step is walked in that step.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/nav/NavBox.h"
#include "platform/nav/NavHit.h"
#include "platform/nav/NavPath.h"
#include "platform/nav/NavPolygon.h"

namespace ff {

class NavMeshAgent;
class SceneObject;

class NavMesh final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterPhysicsCallbacks, SystemPriority::Navigation}; }
  struct Settings {
    // Steeper tops are not walkable.
    float maxSlopeDegrees = 30.0f;
    // Neighbouring tops whose heights differ by no more than this can be stepped between.
    float stepHeight = 0.3f;
    // Tops this close on the ground count as touching; where a walker crosses to the next top it may
    // stand this far past an edge (up to 1.42 times as far at a corner).
    float gapTolerance = 0.1f;
    // Tops that meet over less than this width (corner to corner) are not joined.
    float minLinkWidth = 0.25f;
  };

  NavMesh() = default;
  NavMesh(const NavMesh&) = delete;
  NavMesh& operator=(const NavMesh&) = delete;
  ~NavMesh() override;

  // Rebuilds from the box colliders of the given objects (active ones only, enabled colliders only).
  // The caller picks the objects, e.g. scene.FindObjectsWithTag("Platform").
  void Build(const std::vector<SceneObject*>& platforms);
  void Build(const std::vector<NavBox>& boxes);
  void Build(const std::vector<NavBox>& boxes, const Settings& settings);
  void Clear();
  const Settings& settings() const { return settings_; }

  bool empty() const { return polygons_.empty(); }
  const std::vector<NavPolygon>& polygons() const { return polygons_; }
  int regionCount() const { return regionCount_; }
  // Changes on every build; agents re-seat themselves when it does.
  std::uint32_t version() const { return version_; }

  // The nearest point of the surface to `position`; with region >= 0 only that region is searched.
  NavHit FindNearest(const Vec3& position, int region = -1) const;
  // Where a walker standing at `from` can get nearest to `to`: on its own region only.
  NavHit FindNearestReachable(const NavHit& from, const Vec3& to) const { return FindNearest(to, from.region); }
  // From `from` (put onto the mesh first) to `to`, or to the point nearest `to` on the start's region.
  NavPath FindPath(const Vec3& from, const Vec3& to) const;
  // The same from a known start point and polygon.
  NavPath FindPath(const NavHit& start, const Vec3& to) const;
  // Into `path`, reusing its storage; when it holds a path over the same polygons (the previous plan
  // of a chase), its corners seed the new ones, which makes re-planning every step cheap.
  void FindPath(const NavHit& start, const Vec3& to, NavPath& path) const;

  // --- agents (called by NavMeshAgent)
  void Register(NavMeshAgent& agent);
  void Unregister(NavMeshAgent& agent);
  std::size_t agentCount() const { return agents_.size(); }

  void AfterPhysicsCallbacks(float stepDelta) override;
  // Advances every agent by `delta`; the engine calls it each physics step.
  void StepAgents(float delta);

 private:
  void AddBox(const NavBox& box);
  void Link();
  NavHit NearestOn(int polygon, const Vec3& position) const;
  void BuildGrid();
  void SizeSearch();
  // The grid cell holding a ground point, or false when the point is off the grid.
  bool CellOf(const Vec2& ground, int& cx, int& cz) const;
  template <class F>
  void ForEachInCell(int cx, int cz, F&& f) const {
    const std::size_t c = static_cast<std::size_t>(cz) * static_cast<std::size_t>(gridW_) + static_cast<std::size_t>(cx);
    for (std::uint32_t i = cellStart_[c]; i < cellStart_[c + 1]; ++i) f(cellItems_[i]);
  }
  void BuildCorners(const NavHit& start, const std::vector<int>& polygons, const Vec2& goal, NavPath& out) const;

  Settings settings_{};
  std::vector<NavPolygon> polygons_;
  int regionCount_ = 0;
  std::uint32_t version_ = 0;
  std::vector<NavMeshAgent*> agents_;

  // A uniform grid on the ground: each cell lists the polygons whose bounds reach into it, so nearest
  // and point queries look at a handful of polygons however long the course is.
  Vec2 gridOrigin_{0.0f};
  float cellSize_ = 1.0f;
  int gridW_ = 0;
  int gridH_ = 0;
  std::vector<std::uint32_t> cellStart_;
  std::vector<int> cellItems_;
  mutable std::vector<std::uint32_t> nearStamp_;
  mutable std::uint32_t nearStampValue_ = 0;

  // Search scratch, kept to spare allocations on every query.
  mutable std::vector<float> cost_;
  mutable std::vector<Vec2> entry_;
  mutable std::vector<int> parent_;
  mutable std::vector<std::uint32_t> visited_;
  mutable std::vector<std::pair<float, int>> open_;
  mutable std::vector<int> chain_;
  mutable std::vector<Vec2> crossings_;
  mutable std::vector<const ConvexPolygon2D::Polygon*> areas_;
  mutable std::uint32_t stamp_ = 0;
};

}  // namespace ff

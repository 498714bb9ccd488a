// Reading the roads, choosing the near ones and cutting them across the course.
#include "game/opponents/CoursePlanner.h"

#include <algorithm>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace ff {

bool CoursePlanner::IsRoad(const SceneObject& o) { return o.CompareTag("Platform") || o.CompareTag("Tower"); }

void CoursePlanner::AddRoad(const Collider& c) {
  if (!c.isDestroyed() && c.enabled() && !c.isTrigger()) roads_.push_back(c.bounds());
}

void CoursePlanner::SelectNear(const Bounds& window, float topMin, float topMax) {
  near_.clear();
  for (const Bounds& b : roads_) {
    if (b.max.y > topMax || b.max.y < topMin) continue;
    if (b.max.x < window.min.x || b.min.x > window.max.x || b.max.z < window.min.z || b.min.z > window.max.z) continue;
    near_.push_back(b);
  }
}

// The highest top over a point is the highest among the roads whose [min.x, max.x] hold it. Between
// two neighbouring edges the same roads hold every point, so a point exactly on an edge and each open
// stretch between edges get their answer once; a look-up then walks the section's few edges instead
// of testing every road for each of the many points a planner asks about.
void CoursePlanner::Cut(float z, Section& s, const Section* like) const {
  s.z = z;
  s.roads.clear();
  for (std::size_t r = 0; r < near_.size(); ++r) {
    if (z >= near_[r].min.z && z <= near_[r].max.z) s.roads.push_back(static_cast<int>(r));
  }
  if (like != nullptr && like != &s && like->roads == s.roads) {
    s.edges = like->edges;
    s.tops = like->tops;
    s.covered = like->covered;
    return;
  }
  s.edges.clear();
  for (int r : s.roads) {
    const Bounds& b = near_[static_cast<std::size_t>(r)];
    s.edges.push_back(b.min.x);
    s.edges.push_back(b.max.x);
  }
  std::sort(s.edges.begin(), s.edges.end());
  s.edges.erase(std::unique(s.edges.begin(), s.edges.end()), s.edges.end());
  const std::size_t cells = 2 * s.edges.size();
  s.tops.assign(cells, 0.0f);
  s.covered.assign(cells, 0);
  for (std::size_t j = 0; j < s.edges.size(); ++j) {
    const float at = s.edges[j];
    const bool last = j + 1 == s.edges.size();
    for (int r : s.roads) {
      const Bounds& b = near_[static_cast<std::size_t>(r)];
      if (b.min.x <= at && b.max.x >= at && (!s.covered[2 * j] || b.max.y > s.tops[2 * j])) {
        s.covered[2 * j] = 1;
        s.tops[2 * j] = b.max.y;
      }
      if (!last && b.min.x <= at && b.max.x >= s.edges[j + 1] &&
          (!s.covered[2 * j + 1] || b.max.y > s.tops[2 * j + 1])) {
        s.covered[2 * j + 1] = 1;
        s.tops[2 * j + 1] = b.max.y;
      }
    }
  }
  // An edge where roads meet at one height changes nothing: the stretch before it, the edge itself
  // and the stretch after it give the same answer, so it is dropped and the two stretches become one.
  auto same = [&](std::size_t a, std::size_t b) {
    return s.covered[a] == s.covered[b] && (!s.covered[a] || s.tops[a] == s.tops[b]);
  };
  std::size_t kept = 0;
  for (std::size_t j = 0; j < s.edges.size(); ++j) {
    // The stretch before this edge is the one after the last edge kept (none before the first).
    const bool quiet = kept > 0 && same(2 * kept - 1, 2 * j) && same(2 * j, 2 * j + 1);
    if (quiet) continue;
    s.edges[kept] = s.edges[j];
    s.covered[2 * kept] = s.covered[2 * j];
    s.tops[2 * kept] = s.tops[2 * j];
    s.covered[2 * kept + 1] = s.covered[2 * j + 1];
    s.tops[2 * kept + 1] = s.tops[2 * j + 1];
    ++kept;
  }
  s.edges.resize(kept);
  s.covered.resize(2 * kept);
  s.tops.resize(2 * kept);
}

}  // namespace ff

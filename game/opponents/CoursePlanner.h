// What a computer player needs to keep its line on the course: the walking tops of the roads
// (platforms and towers), the ones near where it is looking, whether a point lies over a road or a
// box within a margin, and a cross-section of the near roads at one distance along the course.
// The bots' drivers and the autopilot both plan with it; each brings its own reach, margins and
// sampling.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "platform/physics/Bounds.h"

namespace ff {

class Collider;
class SceneObject;

class CoursePlanner {
 public:
  // The near roads as a line across the course at one z: the sorted distinct x of their edges, and
  // for each edge (cell 2j) and each open stretch after it (cell 2j + 1) the highest top there, if any.
  struct Section {
    float z = 0.0f;
    std::vector<int> roads;  // the near roads whose extent along z holds `z`, in the near list's order
    std::vector<float> edges, tops;
    std::vector<char> covered;
  };

  // Whether the point (x, z) lies within `b` grown by `margin` on every side (shrunk when negative).
  static bool Covers(const Bounds& b, float x, float z, float margin) {
    return x >= b.min.x - margin && x <= b.max.x + margin && z >= b.min.z - margin && z <= b.max.z + margin;
  }
  // Whether `b` can hold a point at `z` with `margin` (Covers along z alone).
  static bool CoversZ(const Bounds& b, float z, float margin) { return z >= b.min.z - margin && z <= b.max.z + margin; }
  // Whether the object is one a runner walks on: a platform or a tower.
  static bool IsRoad(const SceneObject& o);

  void ClearRoads() { roads_.clear(); }
  // Adds the collider's bounds as a road when it is solid: live, enabled, not a trigger.
  void AddRoad(const Collider& c);
  const std::vector<Bounds>& roads() const { return roads_; }
  // Room for every road in the near list, so choosing them later allocates nothing.
  void ReserveNear() { near_.reserve(roads_.size()); }

  // Keeps as near the roads whose top lies within [topMin, topMax] and whose extent overlaps the
  // window's x and z, in the order they were added.
  void SelectNear(const Bounds& window, float topMin, float topMax);
  const std::vector<Bounds>& near() const { return near_; }
  // Whether any near road holds (x, z) within `margin` (negative: that far inside its edges).
  bool OverNearRoad(float x, float z, float margin) const {
    for (const Bounds& b : near_) {
      if (Covers(b, x, z, margin)) return true;
    }
    return false;
  }

  // Fills `s` with the near roads across z. Given `like`, a section of the same near roads cut at
  // another z, a cut holding the very same roads takes its edges and tops from it instead of working
  // them out again (they depend on the roads alone).
  void Cut(float z, Section& s, const Section* like = nullptr) const;
  // The cell of `x` in the section when a road lies under it, else -1.
  static int Cell(const Section& s, float x) {
    // Few edges lie across a section: a walk from the left beats a binary search's guesses.
    std::size_t after = 0;
    const std::size_t n = s.edges.size();
    while (after < n && s.edges[after] <= x) ++after;
    if (after == 0) return -1;
    const std::size_t cell = s.edges[after - 1] == x ? 2 * (after - 1) : 2 * (after - 1) + 1;
    return s.covered[cell] ? static_cast<int>(cell) : -1;
  }
  // The top of the highest near road under (x, s.z); none over open air.
  static std::optional<float> Top(const Section& s, float x) {
    const int cell = Cell(s, x);
    if (cell < 0) return std::nullopt;
    return s.tops[static_cast<std::size_t>(cell)];
  }

 private:
  std::vector<Bounds> roads_;
  std::vector<Bounds> near_;
};

}  // namespace ff

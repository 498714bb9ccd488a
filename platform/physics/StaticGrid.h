// Broad phase for static colliders: columns on the ground plane (x, z), since a course spreads out
// sideways and its ground rays run straight down a column. Shapes wider than the cap of cells live in
// a short list that every query visits. Cells live in a flat open-addressed table and a pool of id
// lists made ahead, so a static that moves along the course (or a body that starts and stops
// resting) does not go to the heap as it enters new cells.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/physics/WorldShape.h"

namespace ff {

class StaticGrid {
 public:
  explicit StaticGrid(float cellSize = 4.0f) : cellSize_(cellSize) {}

  void Insert(int id, const Bounds& b);
  void Remove(int id);
  // Ids whose cells meet `b`, each once, in a deterministic order. `out` is cleared first.
  void Query(const Bounds& b, std::vector<int>& out);
  // Ids in the columns the ray crosses within `maxDistance` (clipped to the filled area).
  void QueryRay(const Vec3& origin, const Vec3& dir, float maxDistance, std::vector<int>& out);
  std::size_t size() const { return placed_.size(); }

 private:
  struct Placement {
    int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
    bool oversize = false;
    bool used = false;
  };
  static std::int64_t Key(int x, int z) {
    return (static_cast<std::int64_t>(x) << 32) ^ static_cast<std::int64_t>(static_cast<std::uint32_t>(z));
  }
  struct Slot {
    std::int64_t key = 0;
    int cell = -1;  // -1: empty
  };
  int Cell(float v) const;
  void Visit(int x, int z, std::vector<int>& out);
  bool Mark(int id);
  // The pool index of the cell's list, or -1.
  int FindCell(std::int64_t key) const;
  std::vector<int>& CellFor(std::int64_t key);
  void Place(const Slot& slot);
  void Reclaim();
  void Grow();

  float cellSize_;
  std::vector<Slot> table_;  // a power of two long, at most half full
  std::size_t tableUsed_ = 0;
  std::vector<std::vector<int>> lists_;  // cell id lists, by pool index
  std::vector<int> freeLists_;           // pool indices of lists no cell holds
  std::vector<Slot> kept_;               // scratch of Reclaim()
  std::vector<int> oversize_;
  std::vector<Placement> placed_;  // by id
  std::vector<std::uint32_t> stamp_;
  std::uint32_t query_ = 0;
  Bounds filled_{Vec3(1e30f), Vec3(-1e30f)};
  bool any_ = false;
};

}  // namespace ff

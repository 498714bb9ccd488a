// Column grid of the static broad phase.
#include "platform/physics/StaticGrid.h"

#include <algorithm>
#include <cmath>

namespace ff {

namespace {
constexpr long long MaxCellsPerShape = 1024;

std::size_t Hash(std::int64_t key) {
  auto x = static_cast<std::uint64_t>(key);
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return static_cast<std::size_t>(x);
}
}  // namespace

int StaticGrid::FindCell(std::int64_t key) const {
  if (table_.empty()) return -1;
  const std::size_t mask = table_.size() - 1;
  for (std::size_t i = Hash(key) & mask;; i = (i + 1) & mask) {
    const Slot& s = table_[i];
    if (s.cell < 0) return -1;
    if (s.key == key) return s.cell;
  }
}

void StaticGrid::Grow() {
  std::vector<Slot> old;
  old.swap(table_);
  table_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
  for (const Slot& s : old) {
    if (s.cell >= 0) Place(s);
  }
  // Lists for every cell the table can hold before it grows again, each with room for sixteen ids (a
  // row of resting pickups), so filling cells later takes nothing from the heap. The table grows
  // while a level is laid out.
  const std::size_t cells = table_.size() / 2;
  lists_.reserve(cells);
  freeLists_.reserve(cells);
  kept_.reserve(table_.size());
  while (lists_.size() < cells) {
    lists_.emplace_back().reserve(16);
    freeLists_.push_back(static_cast<int>(lists_.size() - 1));
  }
}

std::vector<int>& StaticGrid::CellFor(std::int64_t key) {
  if (const int c = FindCell(key); c >= 0) return lists_[c];
  if (freeLists_.empty() || (tableUsed_ + 1) * 2 > table_.size()) Reclaim();
  if ((tableUsed_ + 1) * 2 > table_.size()) Grow();
  int cell;
  if (!freeLists_.empty()) {
    cell = freeLists_.back();
    freeLists_.pop_back();
  } else {
    cell = static_cast<int>(lists_.size());
    lists_.emplace_back();
  }
  Place(Slot{key, cell});
  ++tableUsed_;
  return lists_[cell];
}

void StaticGrid::Place(const Slot& slot) {
  const std::size_t mask = table_.size() - 1;
  std::size_t i = Hash(slot.key) & mask;
  while (table_[i].cell >= 0) i = (i + 1) & mask;
  table_[i] = slot;
}

// Emptied cells stay in the table with their lists, so a body that rests again, or a static that
// comes back, finds its cell with the room it had. Only when a new cell finds no spare list are the
// empty ones given up, all at once.
void StaticGrid::Reclaim() {
  kept_.clear();
  for (const Slot& s : table_) {
    if (s.cell < 0) continue;
    if (lists_[s.cell].empty()) {
      freeLists_.push_back(s.cell);
    } else {
      kept_.push_back(s);
    }
  }
  if (kept_.size() == tableUsed_) return;
  std::fill(table_.begin(), table_.end(), Slot{});
  for (const Slot& s : kept_) Place(s);
  tableUsed_ = kept_.size();
}

int StaticGrid::Cell(float v) const {
  const float c = std::floor(v / cellSize_);
  return static_cast<int>(std::clamp(c, -1.0e9f, 1.0e9f));
}

void StaticGrid::Insert(int id, const Bounds& b) {
  if (id >= static_cast<int>(placed_.size())) {
    placed_.resize(id + 1);
    stamp_.resize(id + 1, 0);
  }
  Placement& p = placed_[id];
  p.used = true;
  p.x0 = Cell(b.min.x);
  p.z0 = Cell(b.min.z);
  p.x1 = Cell(b.max.x);
  p.z1 = Cell(b.max.z);
  const long long cells = (static_cast<long long>(p.x1) - p.x0 + 1) * (static_cast<long long>(p.z1) - p.z0 + 1);
  p.oversize = cells > MaxCellsPerShape;
  if (p.oversize) {
    oversize_.push_back(id);
  } else {
    for (int x = p.x0; x <= p.x1; ++x) {
      for (int z = p.z0; z <= p.z1; ++z) CellFor(Key(x, z)).push_back(id);
    }
  }
  if (!any_) {
    filled_ = b;
    any_ = true;
  } else {
    filled_.min = glm::min(filled_.min, b.min);
    filled_.max = glm::max(filled_.max, b.max);
  }
}

void StaticGrid::Remove(int id) {
  if (id < 0 || id >= static_cast<int>(placed_.size()) || !placed_[id].used) return;
  Placement& p = placed_[id];
  auto erase = [id](std::vector<int>& v) { v.erase(std::remove(v.begin(), v.end(), id), v.end()); };
  if (p.oversize) {
    erase(oversize_);
  } else {
    for (int x = p.x0; x <= p.x1; ++x) {
      for (int z = p.z0; z <= p.z1; ++z) {
        const int c = FindCell(Key(x, z));
        if (c < 0) continue;
        erase(lists_[c]);
      }
    }
  }
  p = Placement{};
}

bool StaticGrid::Mark(int id) {
  if (stamp_[id] == query_) return false;
  stamp_[id] = query_;
  return true;
}

void StaticGrid::Visit(int x, int z, std::vector<int>& out) {
  const int c = FindCell(Key(x, z));
  if (c < 0) return;
  for (int id : lists_[c]) {
    if (Mark(id)) out.push_back(id);
  }
}

void StaticGrid::Query(const Bounds& b, std::vector<int>& out) {
  out.clear();
  ++query_;
  for (int id : oversize_) {
    if (Mark(id)) out.push_back(id);
  }
  if (!any_ || !b.Overlaps(filled_)) return;
  const int x0 = Cell(std::max(b.min.x, filled_.min.x)), x1 = Cell(std::min(b.max.x, filled_.max.x));
  const int z0 = Cell(std::max(b.min.z, filled_.min.z)), z1 = Cell(std::min(b.max.z, filled_.max.z));
  for (int x = x0; x <= x1; ++x) {
    for (int z = z0; z <= z1; ++z) Visit(x, z, out);
  }
}

void StaticGrid::QueryRay(const Vec3& origin, const Vec3& dir, float maxDistance, std::vector<int>& out) {
  out.clear();
  ++query_;
  for (int id : oversize_) {
    if (Mark(id)) out.push_back(id);
  }
  if (!any_) return;
  // Clip the ray to the filled area's columns (x and z only: a column holds every height).
  float t0 = 0.0f, t1 = std::min(maxDistance, 1e30f);
  for (int k : {0, 2}) {
    if (std::fabs(dir[k]) < 1e-12f) {
      if (origin[k] < filled_.min[k] || origin[k] > filled_.max[k]) return;
      continue;
    }
    float a = (filled_.min[k] - origin[k]) / dir[k], b = (filled_.max[k] - origin[k]) / dir[k];
    if (a > b) std::swap(a, b);
    t0 = std::max(t0, a);
    t1 = std::min(t1, b);
  }
  if (t1 < t0) return;
  // Walk the columns the ray's ground-plane shadow crosses.
  const Vec3 start = origin + dir * t0;
  int x = Cell(start.x), z = Cell(start.z);
  const int endX = Cell((origin + dir * t1).x), endZ = Cell((origin + dir * t1).z);
  const int stepX = dir.x > 0 ? 1 : -1, stepZ = dir.z > 0 ? 1 : -1;
  auto boundary = [&](float p, float d, int c, int step) {
    if (std::fabs(d) < 1e-12f) return 1e30f;
    const float edge = (step > 0 ? c + 1 : c) * cellSize_;
    return t0 + (edge - p) / d;
  };
  float nextX = boundary(start.x, dir.x, x, stepX), nextZ = boundary(start.z, dir.z, z, stepZ);
  const float dX = std::fabs(dir.x) < 1e-12f ? 1e30f : cellSize_ / std::fabs(dir.x);
  const float dZ = std::fabs(dir.z) < 1e-12f ? 1e30f : cellSize_ / std::fabs(dir.z);
  for (int guard = 0; guard < 1 << 20; ++guard) {
    Visit(x, z, out);
    if (x == endX && z == endZ) break;
    if (nextX < nextZ) {
      if (nextX > t1) break;
      x += stepX;
      nextX += dX;
    } else {
      if (nextZ > t1) break;
      z += stepZ;
      nextZ += dZ;
    }
  }
}

}  // namespace ff

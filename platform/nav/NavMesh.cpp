// Building the navigation mesh from boxes, linking the tops, and the nearest-point and path queries.
#include "platform/nav/NavMesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>
#include <utility>

#include "platform/core/Expect.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavMeshAgent.h"

namespace ff {

namespace cp = ConvexPolygon2D;

namespace {

// Points this close on the ground count as inside a polygon when matching start and goal polygons.
constexpr float kContainTolerance = 1e-4f;
constexpr float kMinArea = 1e-6f;

int FindRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) {
    parent[i] = parent[parent[i]];
    i = parent[i];
  }
  return i;
}

// Where a walker on `from` can step onto `to`, or empty.
cp::Polygon LinkArea(const NavPolygon& from, const NavPolygon& to, const NavMesh::Settings& s) {
  cp::Polygon area = cp::Intersect(cp::Grow(from.outline, s.gapTolerance), to.outline);
  if (area.size() < 3) return {};
  // The height difference of two planes is linear on the ground, so "within a step" is two half-planes.
  const Vec2 ds = from.slope - to.slope;
  const float db = from.heightBase - to.heightBase;
  if (glm::length(ds) < 1e-7f) {
    if (std::fabs(db) > s.stepHeight) return {};
  } else {
    area = cp::ClipHalfPlane(area, ds, s.stepHeight - db);
    area = cp::ClipHalfPlane(area, -ds, s.stepHeight + db);
  }
  // An edge contact leaves a strip gapTolerance deep, so its area measures the contact's width.
  const float minArea = std::max(kMinArea, s.gapTolerance * s.minLinkWidth);
  if (area.size() < 3 || cp::SignedArea(area) < minArea) return {};
  return area;
}

}  // namespace

NavMesh::~NavMesh() {
  // Agents outlive nothing here: the scene (and every agent) is gone before services are destroyed.
  for (NavMeshAgent* a : agents_) a->DetachFromMesh();
}

void NavMesh::Clear() {
  polygons_.clear();
  regionCount_ = 0;
  BuildGrid();
  ++version_;
  for (NavMeshAgent* a : agents_) a->OnMeshRebuilt();
}

void NavMesh::Build(const std::vector<NavBox>& boxes) { Build(boxes, settings_); }

void NavMesh::Build(const std::vector<NavBox>& boxes, const Settings& settings) {
  settings_ = settings;
  polygons_.clear();
  for (const NavBox& b : boxes) AddBox(b);
  Link();
  BuildGrid();
  SizeSearch();
  ++version_;
  for (NavMeshAgent* a : agents_) a->OnMeshRebuilt();
}

// A search over this mesh touches each polygon's entry once and its open list holds an entry per
// relaxed link; the room is made while the level is built, so the first chase does not allocate.
void NavMesh::SizeSearch() {
  const std::size_t n = polygons_.size();
  std::size_t links = 0;
  for (const NavPolygon& p : polygons_) links += p.links.size();
  cost_.reserve(n);
  entry_.reserve(n);
  parent_.reserve(n);
  visited_.reserve(n * 2);
  open_.reserve(n + links);
  chain_.reserve(n);
  crossings_.reserve(n + 1);
  areas_.reserve(n);
}

void NavMesh::AddBox(const NavBox& box) {
  const Vec3 half = box.size * 0.5f;
  const Vec3 worldCenter = Vec3(box.toWorld * Vec4(box.center, 1.0f));
  auto corner = [&](const Vec3& signs) { return Vec3(box.toWorld * Vec4(box.center + half * signs, 1.0f)); };

  float bestUp = -2.0f;
  std::array<Vec3, 4> best{};
  Vec3 bestNormal(0.0f, 1.0f, 0.0f);
  for (int axis = 0; axis < 3; ++axis) {
    const int j = (axis + 1) % 3;
    const int k = (axis + 2) % 3;
    for (float side : {-1.0f, 1.0f}) {
      std::array<Vec3, 4> face{};
      const float sj[4] = {-1.0f, 1.0f, 1.0f, -1.0f};
      const float sk[4] = {-1.0f, -1.0f, 1.0f, 1.0f};
      for (int c = 0; c < 4; ++c) {
        Vec3 signs(0.0f);
        signs[axis] = side;
        signs[j] = sj[c];
        signs[k] = sk[c];
        face[c] = corner(signs);
      }
      Vec3 n = glm::cross(face[1] - face[0], face[3] - face[0]);
      if (glm::length(n) < 1e-12f) continue;
      n = glm::normalize(n);
      const Vec3 faceCenter = (face[0] + face[1] + face[2] + face[3]) * 0.25f;
      const float out = glm::dot(n, faceCenter - worldCenter);
      // A box flat along this axis has its two faces in one plane: take the upward one.
      if (out < 0.0f || (std::fabs(out) < 1e-6f && n.y < 0.0f)) n = -n;
      if (n.y > bestUp) {
        bestUp = n.y;
        best = face;
        bestNormal = n;
      }
    }
  }
  if (bestUp < std::cos(settings_.maxSlopeDegrees * Mathf::Deg2Rad) - 1e-5f) return;

  NavPolygon poly;
  poly.outline.reserve(4);
  for (const Vec3& p : best) poly.outline.push_back(cp::Ground(p));
  cp::MakeCounterClockwise(poly.outline);
  if (cp::SignedArea(poly.outline) < kMinArea) return;
  poly.normal = bestNormal;
  const Vec3 p0 = (best[0] + best[1] + best[2] + best[3]) * 0.25f;
  poly.slope = Vec2(-bestNormal.x / bestNormal.y, -bestNormal.z / bestNormal.y);
  poly.heightBase = p0.y - poly.slope.x * p0.x - poly.slope.y * p0.z;
  poly.boundsMin = poly.boundsMax = poly.outline[0];
  poly.minY = poly.maxY = best[0].y;
  for (int c = 0; c < 4; ++c) {
    poly.boundsMin = glm::min(poly.boundsMin, cp::Ground(best[c]));
    poly.boundsMax = glm::max(poly.boundsMax, cp::Ground(best[c]));
    poly.minY = std::min(poly.minY, best[c].y);
    poly.maxY = std::max(poly.maxY, best[c].y);
  }
  polygons_.push_back(std::move(poly));
}

void NavMesh::Link() {
  const int n = static_cast<int>(polygons_.size());
  std::vector<int> parent(n);
  std::iota(parent.begin(), parent.end(), 0);
  const float g = settings_.gapTolerance;
  for (int a = 0; a < n; ++a) {
    NavPolygon& pa = polygons_[a];
    for (int b = a + 1; b < n; ++b) {
      NavPolygon& pb = polygons_[b];
      if (pa.boundsMin.x > pb.boundsMax.x + g || pb.boundsMin.x > pa.boundsMax.x + g ||
          pa.boundsMin.y > pb.boundsMax.y + g || pb.boundsMin.y > pa.boundsMax.y + g ||
          pa.minY > pb.maxY + settings_.stepHeight + g || pb.minY > pa.maxY + settings_.stepHeight + g) {
        continue;
      }
      cp::Polygon ab = LinkArea(pa, pb, settings_);
      if (ab.empty()) continue;
      cp::Polygon ba = LinkArea(pb, pa, settings_);
      if (ba.empty()) continue;
      NavLink lab;
      lab.to = b;
      lab.centroid = cp::Centroid(ab);
      lab.area = std::move(ab);
      NavLink lba;
      lba.to = a;
      lba.centroid = cp::Centroid(ba);
      lba.area = std::move(ba);
      pa.links.push_back(std::move(lab));
      pb.links.push_back(std::move(lba));
      parent[FindRoot(parent, a)] = FindRoot(parent, b);
    }
  }
  // Regions numbered in order of their first polygon, so ids do not depend on the union order.
  std::vector<int> id(n, -1);
  regionCount_ = 0;
  for (int i = 0; i < n; ++i) {
    const int r = FindRoot(parent, i);
    if (id[r] < 0) id[r] = regionCount_++;
    polygons_[i].region = id[r];
  }
}

void NavMesh::BuildGrid() {
  gridW_ = gridH_ = 0;
  cellStart_.assign(1, 0u);
  cellItems_.clear();
  nearStamp_.assign(polygons_.size(), 0u);
  nearStampValue_ = 0;
  if (polygons_.empty()) return;
  const float pad = settings_.gapTolerance;
  Vec2 lo = polygons_[0].boundsMin;
  Vec2 hi = polygons_[0].boundsMax;
  float sumSize = 0.0f;
  for (const NavPolygon& p : polygons_) {
    lo = glm::min(lo, p.boundsMin);
    hi = glm::max(hi, p.boundsMax);
    sumSize += std::max(p.boundsMax.x - p.boundsMin.x, p.boundsMax.y - p.boundsMin.y);
  }
  lo -= Vec2(pad);
  hi += Vec2(pad);
  // Cells about the size of a platform; never more than 256 a side, so a sprawling level stays small.
  const Vec2 extent = hi - lo;
  cellSize_ = std::max({sumSize / static_cast<float>(polygons_.size()), extent.x / 256.0f, extent.y / 256.0f, 1e-3f});
  gridOrigin_ = lo;
  gridW_ = std::max(1, static_cast<int>(std::ceil(extent.x / cellSize_)));
  gridH_ = std::max(1, static_cast<int>(std::ceil(extent.y / cellSize_)));
  const std::size_t cells = static_cast<std::size_t>(gridW_) * static_cast<std::size_t>(gridH_);
  auto range = [&](const NavPolygon& p, int& x0, int& z0, int& x1, int& z1) {
    x0 = std::clamp(static_cast<int>((p.boundsMin.x - pad - lo.x) / cellSize_), 0, gridW_ - 1);
    z0 = std::clamp(static_cast<int>((p.boundsMin.y - pad - lo.y) / cellSize_), 0, gridH_ - 1);
    x1 = std::clamp(static_cast<int>((p.boundsMax.x + pad - lo.x) / cellSize_), 0, gridW_ - 1);
    z1 = std::clamp(static_cast<int>((p.boundsMax.y + pad - lo.y) / cellSize_), 0, gridH_ - 1);
  };
  std::vector<std::uint32_t> counts(cells + 1, 0u);
  for (const NavPolygon& p : polygons_) {
    int x0, z0, x1, z1;
    range(p, x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) ++counts[static_cast<std::size_t>(z) * gridW_ + x + 1];
  }
  for (std::size_t c = 1; c <= cells; ++c) counts[c] += counts[c - 1];
  cellStart_ = counts;
  cellItems_.assign(counts[cells], 0);
  for (int i = 0; i < static_cast<int>(polygons_.size()); ++i) {
    int x0, z0, x1, z1;
    range(polygons_[i], x0, z0, x1, z1);
    for (int z = z0; z <= z1; ++z)
      for (int x = x0; x <= x1; ++x) cellItems_[counts[static_cast<std::size_t>(z) * gridW_ + x]++] = i;
  }
}

bool NavMesh::CellOf(const Vec2& ground, int& cx, int& cz) const {
  if (gridW_ == 0) return false;
  const Vec2 local = (ground - gridOrigin_) / cellSize_;
  if (!(local.x >= 0.0f && local.y >= 0.0f && local.x < static_cast<float>(gridW_) &&
        local.y < static_cast<float>(gridH_))) {
    return false;
  }
  cx = std::min(static_cast<int>(local.x), gridW_ - 1);
  cz = std::min(static_cast<int>(local.y), gridH_ - 1);
  return true;
}

NavHit NavMesh::NearestOn(int polygon, const Vec3& position) const {
  const NavPolygon& p = polygons_[polygon];
  NavHit hit;
  hit.hit = true;
  hit.position = p.Surface(cp::ClosestPoint(p.outline, cp::Ground(position)));
  hit.polygon = polygon;
  hit.region = p.region;
  hit.distance = glm::length(hit.position - position);
  return hit;
}

NavHit NavMesh::FindNearest(const Vec3& position, int region) const {
  NavHit best;
  float bestD2 = std::numeric_limits<float>::max();
  auto consider = [&](int i) {
    const NavPolygon& p = polygons_[i];
    if (region >= 0 && p.region != region) return;
    const float dx = std::max({p.boundsMin.x - position.x, 0.0f, position.x - p.boundsMax.x});
    const float dz = std::max({p.boundsMin.y - position.z, 0.0f, position.z - p.boundsMax.y});
    const float dy = std::max({p.minY - position.y, 0.0f, position.y - p.maxY});
    if (dx * dx + dy * dy + dz * dz >= bestD2) return;
    const NavHit h = NearestOn(i, position);
    // Ties go to the lower index, so the answer does not depend on the visiting order.
    const float d2 = h.distance * h.distance;
    if (d2 < bestD2 || (d2 == bestD2 && i < best.polygon)) {
      bestD2 = d2;
      best = h;
    }
  };
  int cx = 0;
  int cz = 0;
  if (!CellOf(cp::Ground(position), cx, cz)) {
    for (int i = 0; i < static_cast<int>(polygons_.size()); ++i) consider(i);
    return best;
  }
  if (++nearStampValue_ == 0) {
    std::fill(nearStamp_.begin(), nearStamp_.end(), 0u);
    nearStampValue_ = 1;
  }
  auto visit = [&](int x, int z) {
    ForEachInCell(x, z, [&](int i) {
      if (nearStamp_[i] == nearStampValue_) return;
      nearStamp_[i] = nearStampValue_;
      consider(i);
    });
  };
  // Rings of cells outwards; before ring r, polygons not met yet lie at least r - 1 cells away.
  const int maxRing = std::max(gridW_, gridH_);
  for (int r = 0; r <= maxRing; ++r) {
    const float reach = static_cast<float>(r - 1) * cellSize_;
    if (r > 1 && best.hit && bestD2 <= reach * reach) break;
    const int x0 = cx - r;
    const int x1 = cx + r;
    const int z0 = cz - r;
    const int z1 = cz + r;
    for (int x = std::max(x0, 0); x <= std::min(x1, gridW_ - 1); ++x) {
      if (z0 >= 0) visit(x, z0);
      if (z1 < gridH_ && z1 != z0) visit(x, z1);
    }
    for (int z = std::max(z0 + 1, 0); z <= std::min(z1 - 1, gridH_ - 1); ++z) {
      if (x0 >= 0) visit(x0, z);
      if (x1 < gridW_ && x1 != x0) visit(x1, z);
    }
  }
  return best;
}

NavPath NavMesh::FindPath(const Vec3& from, const Vec3& to) const {
  const NavHit start = FindNearest(from);
  if (!start.hit) return {};
  return FindPath(start, to);
}

NavPath NavMesh::FindPath(const NavHit& start, const Vec3& to) const {
  NavPath path;
  FindPath(start, to, path);
  return path;
}

void NavMesh::FindPath(const NavHit& start, const Vec3& to, NavPath& path) const {
  path.complete = false;
  if (!start.hit || start.polygon < 0 || start.polygon >= static_cast<int>(polygons_.size())) {
    path.corners.clear();
    path.legPolygons.clear();
    return;
  }
  const NavHit goal = FindNearest(to, start.region);
  const NavHit anywhere = FindNearest(to);
  path.complete = anywhere.hit && anywhere.region == start.region;
  const Vec2 startG = cp::Ground(start.position);
  const Vec2 goalG = cp::Ground(goal.position);

  const std::size_t n = polygons_.size();
  if (cost_.size() != n) {
    cost_.assign(n, 0.0f);
    entry_.assign(n, Vec2(0.0f));
    parent_.assign(n, -1);
    visited_.assign(n * 2, 0u);
  }
  if (++stamp_ == 0) {
    std::fill(visited_.begin(), visited_.end(), 0u);
    stamp_ = 1;
  }
  // visited_[2i]: seen in this search; visited_[2i + 1]: a goal polygon of this search.
  auto seen = [&](int i) -> std::uint32_t& { return visited_[2 * static_cast<std::size_t>(i)]; };
  auto isGoal = [&](int i) -> std::uint32_t& { return visited_[2 * static_cast<std::size_t>(i) + 1]; };

  // Tops may overlap: every polygon of the region under the start (or the goal) point is a start (goal).
  // A min-heap on (estimate, polygon): ties go to the lower polygon, so searches are repeatable.
  std::vector<std::pair<float, int>>& open = open_;
  open.clear();
  const std::greater<std::pair<float, int>> later;
  auto push = [&](float f, int i) {
    open.emplace_back(f, i);
    std::push_heap(open.begin(), open.end(), later);
  };
  auto markGoal = [&](int i) {
    const NavPolygon& p = polygons_[i];
    if (p.region != start.region) return;
    if (i == goal.polygon || (cp::Contains(p.outline, goalG, kContainTolerance) &&
                              std::fabs(p.HeightAt(goalG) - goal.position.y) <= settings_.stepHeight)) {
      isGoal(i) = stamp_;
    }
  };
  auto markStart = [&](int i) {
    const NavPolygon& p = polygons_[i];
    if (p.region != start.region || seen(i) == stamp_) return;
    if (i == start.polygon || (cp::Contains(p.outline, startG, kContainTolerance) &&
                               std::fabs(p.HeightAt(startG) - start.position.y) <= settings_.stepHeight)) {
      seen(i) = stamp_;
      cost_[i] = 0.0f;
      entry_[i] = startG;
      parent_[i] = -1;
      push(glm::length(goalG - startG), i);
    }
  };
  int cx = 0;
  int cz = 0;
  isGoal(goal.polygon) = stamp_;
  if (CellOf(goalG, cx, cz)) ForEachInCell(cx, cz, markGoal);
  markStart(start.polygon);
  if (CellOf(startG, cx, cz)) ForEachInCell(cx, cz, markStart);

  int found = -1;
  while (!open.empty()) {
    std::pop_heap(open.begin(), open.end(), later);
    const auto [f, u] = open.back();
    open.pop_back();
    const float h = glm::length(goalG - entry_[u]);
    if (f > cost_[u] + h + 1e-4f) continue;  // a stale entry
    if (isGoal(u) == stamp_) {
      found = u;
      break;
    }
    for (const NavLink& link : polygons_[u].links) {
      const int v = link.to;
      const float c = cost_[u] + glm::length(link.centroid - entry_[u]);
      if (seen(v) != stamp_ || c < cost_[v] - 1e-6f) {
        seen(v) = stamp_;
        cost_[v] = c;
        entry_[v] = link.centroid;
        parent_[v] = u;
        push(c + glm::length(goalG - link.centroid), v);
      }
    }
  }
  if (found < 0) {
    // The goal was taken from the start's own region, so this only happens through float trouble at
    // a polygon corner: stay put rather than walk off.
    path.corners.assign(2, start.position);
    path.legPolygons.assign(1, start.polygon);
    path.complete = false;
    return;
  }
  chain_.clear();
  for (int v = found; v >= 0; v = parent_[v]) chain_.push_back(v);
  std::reverse(chain_.begin(), chain_.end());
  BuildCorners(start, chain_, goalG, path);
}

void NavMesh::BuildCorners(const NavHit& start, const std::vector<int>& chain, const Vec2& goal,
                           NavPath& out) const {
  const std::size_t legs = chain.size();
  areas_.assign(legs > 0 ? legs - 1 : 0, nullptr);
  std::vector<Vec2>& c = crossings_;
  c.resize(legs + 1);
  c[0] = cp::Ground(start.position);
  c[legs] = goal;
  const bool warm = out.legPolygons == chain && out.corners.size() == legs + 1;
  for (std::size_t k = 0; k + 1 < legs; ++k) {
    const NavLink* link = nullptr;
    for (const NavLink& l : polygons_[chain[k]].links) {
      if (l.to == chain[k + 1]) {
        link = &l;
        break;
      }
    }
    Expect(link != nullptr, "NavMesh: a path step without a link");
    areas_[k] = &link->area;
    // Seed each crossing: last plan's point over the same polygons, else the straight line's nearest.
    c[k + 1] = warm ? cp::ClosestPoint(link->area, cp::Ground(out.corners[k + 1]))
                    : cp::ClosestPointToSegment(link->area, c[0], goal, link->centroid);
  }
  // Pull the string: each crossing point slides within its link area towards the straight line
  // between its neighbours, sweeping forwards and backwards in turn. Every leg stays inside its
  // polygon whatever the points, because the polygons are convex and each crossing point lies in
  // both of its polygons (to within the gap tolerance).
  for (int pass = 0; pass < 32 && legs > 1; ++pass) {
    float moved = 0.0f;
    for (std::size_t j = 1; j < legs; ++j) {
      const std::size_t i = (pass % 2 == 0) ? j : legs - j;
      const Vec2 next = cp::ClosestPointToSegment(*areas_[i - 1], c[i - 1], c[i + 1], c[i]);
      moved = std::max(moved, glm::length(next - c[i]));
      c[i] = next;
    }
    if (moved < 1e-3f) break;
  }
  out.corners.resize(legs + 1);
  out.corners[0] = start.position;
  for (std::size_t i = 1; i < legs; ++i) out.corners[i] = polygons_[chain[i]].Surface(c[i]);
  out.corners[legs] = polygons_[chain.back()].Surface(goal);
  out.legPolygons.assign(chain.begin(), chain.end());
}

void NavMesh::Register(NavMeshAgent& agent) {
  if (std::find(agents_.begin(), agents_.end(), &agent) == agents_.end()) agents_.push_back(&agent);
}

void NavMesh::Unregister(NavMeshAgent& agent) {
  agents_.erase(std::remove(agents_.begin(), agents_.end(), &agent), agents_.end());
}

void NavMesh::AfterPhysicsCallbacks(float stepDelta) { StepAgents(stepDelta); }

void NavMesh::StepAgents(float delta) {
  // Agents touch only themselves and their own object, so the list cannot change under this loop.
  for (NavMeshAgent* a : agents_) a->Step(delta);
}

}  // namespace ff

// Convex polygon arithmetic for the navigation mesh.
#include "platform/nav/ConvexPolygon2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ff::ConvexPolygon2D {

// Works on vertex loops in which edge i runs from vertex i to the next, wrapping at the end. With
// counter-clockwise order the inside lies left of each edge, so (e.y, -e.x) points outwards;
// Contains, Intersect, Grow and ClipSegment depend on this, and MakeCounterClockwise establishes
// it. Intersect clips repeatedly through ClipHalfPlane, while ClosestPointToSegment combines
// ClipSegment with the closest-point functions. No function keeps state.
float SignedArea(const Polygon& poly) {
  float a = 0.0f;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) a += Cross(poly[i], poly[(i + 1) % n]);
  return 0.5f * a;
}

Vec2 Centroid(const Polygon& poly) {
  if (poly.empty()) return Vec2(0.0f);
  // The vertex mean is enough: regions are small and convex, and it is always strictly inside.
  Vec2 c(0.0f);
  for (const Vec2& p : poly) c += p;
  return c / static_cast<float>(poly.size());
}

void MakeCounterClockwise(Polygon& poly) {
  if (SignedArea(poly) < 0.0f) std::reverse(poly.begin(), poly.end());
}

// Tests that p is not to the right of any edge by more than the tolerance; a negative tolerance
// demands a margin inside.
bool Contains(const Polygon& poly, const Vec2& p, float tolerance) {
  const std::size_t n = poly.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2& a = poly[i];
    const Vec2 e = poly[(i + 1) % n] - a;
    const float len = glm::length(e);
    // A doubled vertex has no direction to test against, and dividing by its length would give
    // NaN.
    if (len < 1e-12f) continue;
    // Dividing by the edge length turns the cross product into a distance, so the tolerance is in
    // ground units.
    if (Cross(e, p - a) / len < -tolerance) return false;
  }
  return true;
}

Vec2 ClosestPointOnSegment(const Vec2& a, const Vec2& b, const Vec2& p) {
  const Vec2 e = b - a;
  const float len2 = glm::dot(e, e);
  if (len2 < 1e-20f) return a;
  // Clamping the projection keeps the result on the segment, at an end when p lies beyond it.
  const float t = std::clamp(glm::dot(p - a, e) / len2, 0.0f, 1.0f);
  return a + e * t;
}

Vec2 ClosestPoint(const Polygon& poly, const Vec2& p) {
  if (poly.empty()) return p;
  // The edge search below would return a boundary point even for a p inside, so that case is
  // settled first.
  if (Contains(poly, p, 0.0f)) return p;
  Vec2 best = poly[0];
  float bestD = std::numeric_limits<float>::max();
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 q = ClosestPointOnSegment(poly[i], poly[(i + 1) % n], p);
    const Vec2 d = q - p;
    const float d2 = glm::dot(d, d);
    if (d2 < bestD) {
      bestD = d2;
      best = q;
    }
  }
  return best;
}

// Walks the loop once, keeping vertices on the allowed side and adding a point where an edge
// crosses the line. The vertex order is preserved.
Polygon ClipHalfPlane(const Polygon& poly, const Vec2& normal, float offset) {
  Polygon out;
  const std::size_t n = poly.size();
  if (n == 0) return out;
  out.reserve(n + 2);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2& a = poly[i];
    const Vec2& b = poly[(i + 1) % n];
    const float da = glm::dot(normal, a) - offset;
    const float db = glm::dot(normal, b) - offset;
    if (da <= 0.0f) out.push_back(a);
    // Strict on both sides: an end lying on the line is already kept as a vertex and must not be
    // added again as a crossing.
    if ((da < 0.0f && db > 0.0f) || (da > 0.0f && db < 0.0f)) {
      // With da = -1 and db = 3, t is 0.25, a quarter of the way from a to b.
      const float t = da / (da - db);
      out.push_back(a + (b - a) * t);
    }
  }
  // Clipping leaves doubled vertices where a corner sits on the line; they would make zero-length edges.
  Polygon clean;
  clean.reserve(out.size());
  for (const Vec2& p : out) {
    if (clean.empty() || glm::length(p - clean.back()) > 1e-6f) clean.push_back(p);
  }
  while (clean.size() > 1 && glm::length(clean.front() - clean.back()) <= 1e-6f) clean.pop_back();
  return clean;
}

Polygon Intersect(const Polygon& a, const Polygon& b) {
  Polygon out = a;
  const std::size_t n = b.size();
  // Stops early once fewer than three vertices remain, since no area is left to clip.
  for (std::size_t i = 0; i < n && out.size() >= 3; ++i) {
    const Vec2 e = b[(i + 1) % n] - b[i];
    // Left unnormalised: the offset carries the same length factor, so the side test is
    // unaffected.
    const Vec2 outward(e.y, -e.x);
    out = ClipHalfPlane(out, outward, glm::dot(outward, b[i]));
  }
  if (out.size() < 3) out.clear();
  return out;
}

// Shifts each edge line along its outward normal, then places each vertex where its two shifted
// lines meet. Corner (1, 1) of a unit square grown by 0.5 has offsets 1.5 and 1.5 and lands on
// (1.5, 1.5).
Polygon Grow(const Polygon& poly, float distance) {
  const std::size_t n = poly.size();
  if (n < 3 || distance == 0.0f) return poly;
  std::vector<Vec2> normals(n);
  std::vector<float> offsets(n);
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 e = poly[(i + 1) % n] - poly[i];
    const Vec2 outward = glm::length(e) > 1e-12f ? glm::normalize(Vec2(e.y, -e.x)) : Vec2(0.0f);
    normals[i] = outward;
    offsets[i] = glm::dot(outward, poly[i]) + distance;
  }
  Polygon out(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t prev = (i + n - 1) % n;
    const Vec2& n1 = normals[prev];
    const Vec2& n2 = normals[i];
    const float det = Cross(n1, n2);
    // Nearly parallel neighbours have no stable intersection, so the vertex moves straight along
    // the normal.
    if (std::fabs(det) < 1e-6f) {
      out[i] = poly[i] + n2 * distance;
    } else {
      out[i] = Vec2((offsets[prev] * n2.y - offsets[i] * n1.y) / det, (n1.x * offsets[i] - n2.x * offsets[prev]) / det);
    }
  }
  return out;
}

// Narrows [t0, t1] edge by edge, starting from the whole segment; on false the two outputs hold
// partial values and should not be used.
bool ClipSegment(const Polygon& poly, const Vec2& a, const Vec2& b, float& t0, float& t1) {
  t0 = 0.0f;
  t1 = 1.0f;
  const Vec2 d = b - a;
  const std::size_t n = poly.size();
  if (n < 3) return false;
  for (std::size_t i = 0; i < n; ++i) {
    const Vec2 e = poly[(i + 1) % n] - poly[i];
    const Vec2 outward(e.y, -e.x);
    const float num = glm::dot(outward, poly[i] - a);  // inside where dot(outward, x - poly[i]) <= 0
    const float den = glm::dot(outward, d);
    if (std::fabs(den) < 1e-12f) {
      // Parallel to this edge and outside it, so no part of the segment can be inside.
      if (num < 0.0f) return false;
      continue;
    }
    const float t = num / den;
    // Heading outwards across the edge limits the exit; heading inwards limits the entry.
    if (den > 0.0f) {
      t1 = std::min(t1, t);
    } else {
      t0 = std::max(t0, t);
    }
    if (t0 > t1) return false;
  }
  return true;
}

// When the segment meets the polygon, projects hint onto it and clamps to the part inside;
// otherwise compares candidate points on the polygon.
Vec2 ClosestPointToSegment(const Polygon& poly, const Vec2& a, const Vec2& b, const Vec2& hint) {
  float t0 = 0.0f;
  float t1 = 0.0f;
  if (ClipSegment(poly, a, b, t0, t1)) {
    const Vec2 d = b - a;
    const float len2 = glm::dot(d, d);
    // A segment of zero length has no direction to project on, so its start is used.
    float t = len2 > 1e-20f ? glm::dot(hint - a, d) / len2 : 0.0f;
    t = std::clamp(t, t0, t1);
    return a + d * t;
  }
  // Apart: the nearest pair has a polygon vertex or a segment end in it.
  Vec2 best = ClosestPoint(poly, a);
  float bestD = glm::length(best - a);
  const Vec2 qb = ClosestPoint(poly, b);
  if (const float d = glm::length(qb - b); d < bestD) {
    bestD = d;
    best = qb;
  }
  // Covers the case where a polygon corner is nearest to the middle of the segment, which the two
  // end tests miss.
  for (const Vec2& v : poly) {
    const float d = glm::length(ClosestPointOnSegment(a, b, v) - v);
    if (d < bestD) {
      bestD = d;
      best = v;
    }
  }
  return best;
}

}  // namespace ff::ConvexPolygon2D

// Plane geometry of convex polygons on the ground (x, z), counter-clockwise seen from above. The
// navigation mesh is a set of such polygons with heights, and every query reduces to these few steps.
#pragma once

#include <vector>

#include "platform/math/Vector.h"

namespace ff::ConvexPolygon2D {

using Polygon = std::vector<Vec2>;

inline Vec2 Ground(const Vec3& p) { return Vec2(p.x, p.z); }
inline float Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Positive for counter-clockwise order (x right, z up on the page).
float SignedArea(const Polygon& poly);
Vec2 Centroid(const Polygon& poly);
// Reorders in place so the signed area is positive.
void MakeCounterClockwise(Polygon& poly);

bool Contains(const Polygon& poly, const Vec2& p, float tolerance = 1e-5f);
Vec2 ClosestPointOnSegment(const Vec2& a, const Vec2& b, const Vec2& p);
// `p` itself when inside, otherwise the nearest point of the boundary.
Vec2 ClosestPoint(const Polygon& poly, const Vec2& p);

// The part of `poly` where dot(normal, x) <= offset.
Polygon ClipHalfPlane(const Polygon& poly, const Vec2& normal, float offset);
// The common part of two convex polygons (empty when they do not overlap).
Polygon Intersect(const Polygon& a, const Polygon& b);
// Every edge pushed outwards by `distance` (mitred corners).
Polygon Grow(const Polygon& poly, float distance);

// The part of segment a-b inside the polygon as parameters [t0, t1]; false when it misses.
bool ClipSegment(const Polygon& poly, const Vec2& a, const Vec2& b, float& t0, float& t1);
// A point of the polygon nearest to segment a-b; when the segment crosses the polygon, the crossing
// point nearest to `hint`.
Vec2 ClosestPointToSegment(const Polygon& poly, const Vec2& a, const Vec2& b, const Vec2& hint);

}  // namespace ff::ConvexPolygon2D

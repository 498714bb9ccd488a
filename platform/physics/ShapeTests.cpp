// Narrow phase: capsule (and sphere) against capsule and box by closest points, box against box by
// separating axes, and ray casts against both kinds.
#include "platform/physics/ShapeTests.h"

#include <algorithm>
#include <cmath>

namespace ff::ShapeTests {

namespace {

constexpr float Eps = 1e-6f;

// Closest points between segments p0-p1 and q0-q1.
void ClosestSegments(const Vec3& p0, const Vec3& p1, const Vec3& q0, const Vec3& q1, Vec3& cp, Vec3& cq) {
  const Vec3 d1 = p1 - p0, d2 = q1 - q0, r = p0 - q0;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0.0f, t = 0.0f;
  if (a <= Eps && e <= Eps) {
  } else if (a <= Eps) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= Eps) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2), denom = a * e - b * b;
      s = denom > Eps ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0.0f) {
        t = 0.0f;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1.0f) {
        t = 1.0f;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  cp = p0 + d1 * s;
  cq = q0 + d2 * t;
}

Penetration CapsuleCapsule(const WorldShape& a, const WorldShape& b) {
  Vec3 pa, pb;
  ClosestSegments(a.p0, a.p1, b.p0, b.p1, pa, pb);
  const Vec3 d = pa - pb;
  const float len = glm::length(d);
  Penetration p;
  p.normal = len > Eps ? d / len : Vec3(0.0f, 1.0f, 0.0f);
  p.depth = a.radius + b.radius - len;
  p.point = pb + p.normal * b.radius;
  p.hit = true;
  return p;
}

float BoxDistanceSq(const Vec3& local, const Vec3& h) {
  const Vec3 q = glm::clamp(local, -h, h);
  const Vec3 d = local - q;
  return glm::dot(d, d);
}

// Capsule a against box b, normal towards a.
Penetration CapsuleBox(const WorldShape& a, const WorldShape& b) {
  const glm::mat3 inv = glm::transpose(b.axes);
  const Vec3 l0 = inv * (a.p0 - b.center), l1 = inv * (a.p1 - b.center);
  const Vec3& h = b.halfExtents;
  // The distance from a segment point to the box is convex along the segment: golden-section search.
  float lo = 0.0f, hi = 1.0f;
  const Vec3 ld = l1 - l0;
  int along = -1;  // the box axis the segment runs along, if any (a standing runner on a platform)
  for (int k = 0; k < 3; ++k) {
    if (std::fabs(ld[(k + 1) % 3]) < 1e-6f && std::fabs(ld[(k + 2) % 3]) < 1e-6f && std::fabs(ld[k]) > Eps) along = k;
  }
  if (along >= 0) {
    // Parallel to an axis: the middle of the part of the segment within the box's slab is closest.
    const float a0 = (-h[along] - l0[along]) / ld[along], a1 = (h[along] - l0[along]) / ld[along];
    const float t0 = std::clamp(std::min(a0, a1), 0.0f, 1.0f), t1 = std::clamp(std::max(a0, a1), 0.0f, 1.0f);
    lo = hi = (t0 + t1) * 0.5f;
  } else if (glm::dot(ld, ld) > Eps) {
    for (int i = 0; i < 20; ++i) {
      const float m1 = lo + (hi - lo) * 0.382f, m2 = lo + (hi - lo) * 0.618f;
      if (BoxDistanceSq(l0 + (l1 - l0) * m1, h) <= BoxDistanceSq(l0 + (l1 - l0) * m2, h)) {
        hi = m2;
      } else {
        lo = m1;
      }
    }
  }
  const Vec3 s = l0 + (l1 - l0) * ((lo + hi) * 0.5f);
  const Vec3 q = glm::clamp(s, -h, h);
  const Vec3 d = s - q;
  const float len = glm::length(d);
  Penetration p;
  p.hit = true;
  if (len > 1e-5f) {
    p.normal = b.axes * (d / len);
    p.depth = a.radius - len;
    p.point = b.center + b.axes * q;
    return p;
  }
  // The segment reaches into the box: push out along the box axis that needs the least travel.
  float best = 1e30f;
  for (int k = 0; k < 3; ++k) {
    const float smin = std::min(l0[k], l1[k]), smax = std::max(l0[k], l1[k]);
    const float up = h[k] + a.radius - smin, down = smax + h[k] + a.radius;
    if (up < best) {
      best = up;
      p.normal = b.axes[k];
    }
    if (down < best) {
      best = down;
      p.normal = -b.axes[k];
    }
  }
  p.depth = best;
  p.point = b.center + b.axes * q;
  return p;
}

// How far two boxes' projections on `axis` overlap (negative: apart by that much), with `axis` made
// unit length and `dist` the centres' distance along it; false for an axis too short to have a
// direction. Both box tests below take every axis through here, so they compute the same overlaps.
inline bool AxisOverlap(const WorldShape& a, const WorldShape& b, const Vec3& delta, Vec3& axis, float& dist,
                        float& overlap) {
  const float len = glm::length(axis);
  if (len < 1e-4f) return false;
  axis /= len;
  float ra = 0.0f, rb = 0.0f;
  for (int i = 0; i < 3; ++i) {
    ra += a.halfExtents[i] * std::fabs(glm::dot(a.axes[i], axis));
    rb += b.halfExtents[i] * std::fabs(glm::dot(b.axes[i], axis));
  }
  dist = glm::dot(delta, axis);
  overlap = ra + rb - std::fabs(dist);
  return true;
}

// Stops at the first axis that shows the boxes apart by more than `apartBeyond`: the depth is then
// below -apartBeyond, which is all a caller that gives up there needs to know.
Penetration BoxBox(const WorldShape& a, const WorldShape& b, float apartBeyond) {
  const Vec3 delta = a.center - b.center;
  Penetration p;
  float best = 1e30f;
  Vec3 bestAxis(0.0f, 1.0f, 0.0f);
  bool apart = false;
  auto test = [&](Vec3 axis) {
    if (apart) return false;
    float dist = 0.0f, overlap = 0.0f;
    if (!AxisOverlap(a, b, delta, axis, dist, overlap)) return true;
    if (overlap < best) {
      best = overlap;
      bestAxis = dist < 0.0f ? -axis : axis;
    }
    apart = overlap < -apartBeyond;
    return !apart;
  };
  for (int i = 0; i < 3; ++i) test(a.axes[i]);
  for (int i = 0; i < 3; ++i) test(b.axes[i]);
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) test(glm::cross(a.axes[i], b.axes[j]));
  }
  p.hit = true;
  p.depth = best;
  p.normal = bestAxis;
  // The vertex of a that reaches deepest into b.
  Vec3 v = a.center;
  for (int i = 0; i < 3; ++i) v -= a.axes[i] * (a.halfExtents[i] * (glm::dot(a.axes[i], bestAxis) > 0.0f ? 1.0f : -1.0f));
  p.point = v;
  return p;
}

// A corner of `inner` lies inside `outer`, 0.01 or more from each of its faces: then on every axis the
// two overlap by at least 0.01 (the corner's neighbourhood lies in outer, and inner reaches from the
// corner by at least its smallest half extent), so the full test can only say they overlap. As with
// the centre, boxes thinner than that are left to the full test, so rounding never decides.
bool CornerWithin(const WorldShape& inner, const WorldShape& outer) {
  constexpr float Clearance = 0.01f;
  const Vec3& h = inner.halfExtents;
  if (std::min(h.x, std::min(h.y, h.z)) < Clearance) return false;
  const Vec3 room = outer.halfExtents - Vec3(Clearance);
  if (std::min(room.x, std::min(room.y, room.z)) <= 0.0f) return false;
  // Inner's centre and half axes in outer's frame.
  const Vec3 d = inner.center - outer.center;
  Vec3 c, e[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = glm::dot(d, outer.axes[i]);
    for (int j = 0; j < 3; ++j) e[j][i] = h[j] * glm::dot(inner.axes[j], outer.axes[i]);
  }
  for (int k = 0; k < 8; ++k) {
    const Vec3 v = c + ((k & 1) != 0 ? e[0] : -e[0]) + ((k & 2) != 0 ? e[1] : -e[1]) + ((k & 4) != 0 ? e[2] : -e[2]);
    if (std::fabs(v.x) < room.x && std::fabs(v.y) < room.y && std::fabs(v.z) < room.z) return true;
  }
  return false;
}

// BoxBox's answer to "overlapping by more than touching" (its depth above 0: every axis shows the
// boxes overlapping), from the same overlaps per axis. That answer does not depend on the order the
// axes are tried in, so the larger box's faces go first: a trigger zone's sides part it from most of
// the small boxes it is tested against, and for one that reaches in a corner usually does.
bool BoxesIntersect(const WorldShape& a, const WorldShape& b) {
  const Vec3 delta = a.center - b.center;
  auto overlaps = [&](Vec3 axis) {
    float dist = 0.0f, overlap = 0.0f;
    return !AxisOverlap(a, b, delta, axis, dist, overlap) || !(overlap <= 0.0f);
  };
  const Vec3& ha = a.halfExtents;
  const Vec3& hb = b.halfExtents;
  const bool aLarger = ha.x + ha.y + ha.z >= hb.x + hb.y + hb.z;
  const WorldShape& larger = aLarger ? a : b;
  const WorldShape& smaller = aLarger ? b : a;
  for (int i = 0; i < 3; ++i) {
    if (!overlaps(larger.axes[i])) return false;
  }
  if (CornerWithin(smaller, larger)) return true;
  for (int i = 0; i < 3; ++i) {
    if (!overlaps(smaller.axes[i])) return false;
  }
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      if (!overlaps(glm::cross(a.axes[i], b.axes[j]))) return false;
    }
  }
  return true;
}

bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float& t) {
  const Vec3 m = o - c;
  const float b = glm::dot(m, d), cc = glm::dot(m, m) - r * r;
  if (cc > 0.0f && b > 0.0f) return false;
  const float disc = b * b - cc;
  if (disc < 0.0f) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

}  // namespace

// The centre of `inner` lies inside `outer`: then on every axis the two overlap by at least inner's
// smallest half extent (outer's projection covers the centre), so the full test can only say they
// overlap. Boxes thinner than the contact offset are left to it, so rounding never decides.
bool CentreWithin(const WorldShape& inner, const WorldShape& outer) {
  const Vec3& h = inner.halfExtents;
  if (std::min(h.x, std::min(h.y, h.z)) < 0.01f) return false;
  const Vec3 d = inner.center - outer.center;
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(glm::dot(d, outer.axes[i])) >= outer.halfExtents[i]) return false;
  }
  return true;
}

bool Intersects(const WorldShape& a, const WorldShape& b) {
  using K = WorldShape::Kind;
  // A sensor among pickups holds most of them, whole or by their middle: no need for every axis.
  if (a.kind == K::Box && b.kind == K::Box) return CentreWithin(b, a) || CentreWithin(a, b) || BoxesIntersect(a, b);
  const Penetration p = Overlap(a, b, 0.0f);
  return p.hit && p.depth > 0.0f;
}

Penetration Overlap(const WorldShape& a, const WorldShape& b, float apartBeyond) {
  using K = WorldShape::Kind;
  if (a.kind == K::Capsule && b.kind == K::Capsule) return CapsuleCapsule(a, b);
  if (a.kind == K::Capsule) return CapsuleBox(a, b);
  if (b.kind == K::Capsule) {
    Penetration p = CapsuleBox(b, a);
    p.normal = -p.normal;
    return p;
  }
  return BoxBox(a, b, apartBeyond);
}

bool Ray(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, float& distance,
         Vec3& normal) {
  if (s.kind == WorldShape::Kind::Box) {
    const glm::mat3 inv = glm::transpose(s.axes);
    const Vec3 o = inv * (origin - s.center), d = inv * dir;
    float tmin = -1e30f, tmax = 1e30f;
    int axis = -1;
    float sign = 0.0f;
    for (int k = 0; k < 3; ++k) {
      const float h = s.halfExtents[k];
      if (std::fabs(d[k]) < 1e-12f) {
        if (o[k] < -h || o[k] > h) return false;
        continue;
      }
      float t1 = (-h - o[k]) / d[k], t2 = (h - o[k]) / d[k];
      float sg = -1.0f;  // entering through the -h face
      if (t1 > t2) {
        std::swap(t1, t2);
        sg = 1.0f;
      }
      if (t1 > tmin) {
        tmin = t1;
        axis = k;
        sign = sg;
      }
      tmax = std::min(tmax, t2);
    }
    if (tmax < std::max(tmin, 0.0f)) return false;
    if (tmin <= 0.0f || axis < 0) {
      distance = 0.0f;
      normal = -dir;
      return true;
    }
    if (tmin > maxDistance) return false;
    distance = tmin;
    normal = s.axes[axis] * sign;
    return true;
  }
  // Capsule: inside first, then the two caps and the side, nearest wins.
  Vec3 cp, cq;
  ClosestSegments(origin, origin, s.p0, s.p1, cp, cq);
  if (glm::dot(origin - cq, origin - cq) <= s.radius * s.radius) {
    distance = 0.0f;
    normal = -dir;
    return true;
  }
  float best = 1e30f;
  Vec3 bestNormal(0.0f);
  float t;
  for (const Vec3* c : {&s.p0, &s.p1}) {
    if (RaySphere(*c, s.radius, origin, dir, t) && t < best) {
      best = t;
      bestNormal = SafeNormalize(origin + dir * t - *c);
    }
  }
  const Vec3 axisV = s.p1 - s.p0;
  const float len = glm::length(axisV);
  if (len > Eps) {
    const Vec3 u = axisV / len, op0 = origin - s.p0;
    const Vec3 dp = dir - u * glm::dot(dir, u), op = op0 - u * glm::dot(op0, u);
    const float a = glm::dot(dp, dp), b = 2.0f * glm::dot(op, dp), c = glm::dot(op, op) - s.radius * s.radius;
    const float disc = b * b - 4.0f * a * c;
    if (a > 1e-12f && disc >= 0.0f) {
      t = (-b - std::sqrt(disc)) / (2.0f * a);
      const float axial = glm::dot(op0 + dir * t, u);
      if (t >= 0.0f && axial >= 0.0f && axial <= len && t < best) {
        best = t;
        bestNormal = SafeNormalize(op + dp * t);
      }
    }
  }
  if (best > maxDistance || best >= 1e30f) return false;
  distance = best;
  normal = bestNormal;
  return true;
}

}  // namespace ff::ShapeTests

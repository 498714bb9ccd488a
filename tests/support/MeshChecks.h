// Checks every mesh built in code must pass, shared by the engine's primitives and the game's shapes.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

namespace ff::test {

// A triangle list with indices in range, unit normals, finite positions, and parts that follow one
// another without gaps, so every triangle is drawn exactly once.
inline void ExpectWellFormed(const Mesh& m) {
  ASSERT_FALSE(m.indices.empty());
  EXPECT_EQ(m.indices.size() % 3, 0u);
  for (std::uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  for (const Mesh::Vertex& v : m.vertices) {
    ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y) && std::isfinite(v.position.z));
  }
  // Corners go counter-clockwise seen from the side the normal faces: the drawing leaves out the
  // other side of one-sided parts, so a triangle wound the wrong way would vanish.
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Mesh::Vertex& a = m.vertices[m.indices[t]];
    const Vec3 winding = glm::cross(m.vertices[m.indices[t + 1]].position - a.position,
                                    m.vertices[m.indices[t + 2]].position - a.position);
    if (glm::length(winding) < 1e-9f) continue;
    ASSERT_GT(glm::dot(winding, a.normal), 0.0f) << "triangle " << t / 3 << " of " << m.name;
  }
  std::uint32_t next = 0;
  for (const Mesh::Part& p : m.parts) {
    EXPECT_EQ(p.firstIndex, next);
    EXPECT_GT(p.indexCount, 0u);
    EXPECT_EQ(p.indexCount % 3, 0u);
    next += p.indexCount;
  }
  EXPECT_EQ(next, m.indices.size());
}

// Every triangle of a closed shape around its origin faces away from it.
inline void ExpectFacesOutwards(const Mesh& m) {
  for (std::size_t t = 0; t + 2 < m.indices.size(); t += 3) {
    const Mesh::Vertex& a = m.vertices[m.indices[t]];
    const Vec3 centroid = (a.position + m.vertices[m.indices[t + 1]].position + m.vertices[m.indices[t + 2]].position) / 3.0f;
    if (glm::length(centroid) < 1e-3f) continue;
    ASSERT_GE(glm::dot(a.normal, centroid), -1e-4f) << "triangle " << t / 3;
  }
}

// Every vertex of `inner` lies within the sphere the drawing tests `outer`'s copies against the view
// with (about its bounding box's centre).
inline void ExpectWithinBoundingSphere(const Mesh& inner, const Mesh& outer) {
  const Vec3 centre = (outer.boundsMin() + outer.boundsMax()) * 0.5f;
  float radius = 0.0f;
  for (const Mesh::Vertex& v : outer.vertices) radius = std::max(radius, glm::length(v.position - centre));
  for (const Mesh::Vertex& v : inner.vertices) ASSERT_LE(glm::length(v.position - centre), radius + 1e-4f) << inner.name;
}

}  // namespace ff::test

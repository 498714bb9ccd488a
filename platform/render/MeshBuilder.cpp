// Primitive geometry for the meshes built in code.
#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

namespace ff {

namespace {
constexpr float Pi = 3.14159265f;

// The w of 1 lets the matrix's translation apply; directions in Triangle() take 0 instead.
Vec3 Point(const Mat4& m, Vec3 p) { return Vec3(m * Vec4(p, 1.0f)); }
}  // namespace

// Starts from the first vertex, not from zero, so a mesh lying wholly away from the origin doesn't
// get bounds stretched to it. A mesh without vertices gives zero here and in boundsMax().
Vec3 Mesh::boundsMin() const {
  Vec3 r(0.0f);
  for (std::size_t i = 0; i < vertices.size(); ++i) r = i == 0 ? vertices[i].position : glm::min(r, vertices[i].position);
  return r;
}

Vec3 Mesh::boundsMax() const {
  Vec3 r(0.0f);
  for (std::size_t i = 0; i < vertices.size(); ++i) r = i == 0 ? vertices[i].position : glm::max(r, vertices[i].position);
  return r;
}

MeshBuilder::MeshBuilder(std::string name) { mesh_.name = std::move(name); }

// The matrix is T * Ry * Rx * Rz * S, so a point is scaled first, then rolled, pitched, yawed and
// moved last. Scale thus acts along the primitive's own axes, and the position is neither scaled
// nor turned.
Mat4 MeshBuilder::Place(Vec3 position, Vec3 scale, Vec3 eulerDegrees) {
  Mat4 m = glm::translate(Mat4(1.0f), position);
  if (eulerDegrees.y != 0.0f) m = glm::rotate(m, glm::radians(eulerDegrees.y), Vec3(0, 1, 0));
  if (eulerDegrees.x != 0.0f) m = glm::rotate(m, glm::radians(eulerDegrees.x), Vec3(1, 0, 0));
  if (eulerDegrees.z != 0.0f) m = glm::rotate(m, glm::radians(eulerDegrees.z), Vec3(0, 0, 1));
  return glm::scale(m, scale);
}

// A part's indexCount stays 0 until this runs, from the next BeginPart() or from Build(). The part
// remains marked as open; the callers set the flag.
void MeshBuilder::CloseOpenPart() {
  if (!partOpen_) return;
  Mesh::Part& p = mesh_.parts.back();
  p.indexCount = static_cast<std::uint32_t>(mesh_.indices.size()) - p.firstIndex;
}

MeshBuilder& MeshBuilder::BeginPart(int slot, bool translucent, float alpha, Vec3 tint) {
  CloseOpenPart();
  Mesh::Part p;
  p.firstIndex = static_cast<std::uint32_t>(mesh_.indices.size());
  p.slot = slot;
  p.translucent = translucent;
  p.alpha = alpha;
  p.tint = tint;
  mesh_.parts.push_back(p);
  partOpen_ = true;
  return *this;
}

// The flag belongs to the whole part, so it also covers primitives already in it or added later.
// With no part open, a default one on slot 0 is started, as Triangle() does.
MeshBuilder& MeshBuilder::TwoSided() {
  if (!partOpen_) BeginPart(0);
  mesh_.parts.back().twoSided = true;
  return *this;
}

// Each triangle gets three vertices of its own, which keeps the shading flat. Orient() or
// OrientFlat() must have been called for the current primitive, since the outward side is judged
// from that state.
void MeshBuilder::Triangle(const Mat4& m, Vec3 a, Vec3 b, Vec3 c) {
  if (!partOpen_) BeginPart(0);
  const Vec3 pa = Point(m, a), pb = Point(m, b), pc = Point(m, c);
  Vec3 n = glm::cross(pb - pa, pc - pa);
  const float len = glm::length(n);
  // A triangle with no area has no direction to normalise; it gets an up normal rather than a
  // division by zero.
  n = len > 1e-12f ? n / len : Vec3(0.0f, 1.0f, 0.0f);
  // Convex primitives face away from their centre and flat ones towards their front, whatever the
  // winding and whatever mirror the placing matrix holds.
  const Vec3 away = flat_ ? Vec3(m * Vec4(flatFront_, 0.0f)) : (pa + pb + pc) / 3.0f - Point(m, center_);
  // The corners go round counter-clockwise seen from the side the normal faces, so the drawing
  // can leave out the faces turned away from the camera.
  const bool flip = glm::dot(n, away) < 0.0f;
  // Normal and winding turn together. For example, the +x box face under a scale of -1 in x still
  // computes normal +x, but away.x is -0.5, so the normal becomes -x and the last two corners
  // swap.
  if (flip) n = -n;
  const auto base = static_cast<std::uint32_t>(mesh_.vertices.size());
  mesh_.vertices.push_back({pa, n});
  mesh_.vertices.push_back({flip ? pc : pb, n});
  mesh_.vertices.push_back({flip ? pb : pc, n});
  mesh_.indices.insert(mesh_.indices.end(), {base, base + 1, base + 2});
}

// Corners go around the outline, split along a-c. They should lie in one plane, or the two halves
// get different normals.
void MeshBuilder::Quad(const Mat4& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d) {
  Triangle(m, a, b, c);
  Triangle(m, a, c, d);
}

// Centred on the whole cube even for a single face, so that face still points outwards. Any number
// outside 0 to 4 gives the -z face.
MeshBuilder& MeshBuilder::BoxFace(const Mat4& m, int face) {
  Orient(Vec3(0.0f));
  const float h = 0.5f;
  switch (face) {
    case 0: Quad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}); break;
    case 1: Quad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}); break;
    case 2: Quad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}); break;
    case 3: Quad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}); break;
    case 4: Quad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}); break;
    default: Quad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}); break;
  }
  return *this;
}

void MeshBuilder::Orient(Vec3 center) {
  flat_ = false;
  center_ = center;
}

void MeshBuilder::OrientFlat(Vec3 front) {
  flat_ = true;
  flatFront_ = front;
}

MeshBuilder& MeshBuilder::Box(const Mat4& m) {
  for (int f = 0; f < 6; ++f) BoxFace(m, f);
  return *this;
}

// Angles start at +z and turn towards +x, so 4 sides put the corners on the axes, not the walls.
// Fewer than 3 sides are raised to 3.
MeshBuilder& MeshBuilder::Prism(const Mat4& m, int sides, bool caps) {
  sides = std::max(sides, 3);
  Orient(Vec3(0.0f));
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2.0f * Pi * static_cast<float>(i + 1) / static_cast<float>(sides);
    const Vec3 p0(0.5f * std::sin(a0), 0.0f, 0.5f * std::cos(a0));
    const Vec3 p1(0.5f * std::sin(a1), 0.0f, 0.5f * std::cos(a1));
    const Vec3 lo(0.0f, -0.5f, 0.0f), hi(0.0f, 0.5f, 0.0f);
    Quad(m, p0 + lo, p0 + hi, p1 + hi, p1 + lo);
    if (caps) {
      Triangle(m, hi, p1 + hi, p0 + hi);
      Triangle(m, lo, p0 + lo, p1 + lo);
    }
  }
  return *this;
}

// Uses the same angles and minimum as Prism(), so the rim meets the walls of a prism with the same
// side count and matrix.
MeshBuilder& MeshBuilder::PrismCap(const Mat4& m, int sides, bool top) {
  sides = std::max(sides, 3);
  const float y = top ? 0.5f : -0.5f;
  OrientFlat(Vec3(0.0f, top ? 1.0f : -1.0f, 0.0f));
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2.0f * Pi * static_cast<float>(i + 1) / static_cast<float>(sides);
    Triangle(m, Vec3(0.0f, y, 0.0f), Vec3(0.5f * std::sin(a0), y, 0.5f * std::cos(a0)),
             Vec3(0.5f * std::sin(a1), y, 0.5f * std::cos(a1)));
  }
  return *this;
}

// Ring 0 is the top pole and ring `rings` the bottom one. It takes at least 2 rings and 3 segments
// to enclose a volume.
MeshBuilder& MeshBuilder::Sphere(const Mat4& m, int rings, int segments) {
  auto at = [&](int r, int s) {
    const float theta = Pi * static_cast<float>(r) / static_cast<float>(rings);
    const float phi = 2.0f * Pi * static_cast<float>(s) / static_cast<float>(segments);
    return Vec3(0.5f * std::sin(theta) * std::sin(phi), 0.5f * std::cos(theta), 0.5f * std::sin(theta) * std::cos(phi));
  };
  Orient(Vec3(0.0f));
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      const Vec3 a = at(r, s), b = at(r + 1, s), c = at(r + 1, s + 1), d = at(r, s + 1);
      // At the poles two corners of the cell coincide, so the triangle that would have no area is
      // left out: 8 rings by 14 segments make 2 * 14 * 7 = 196 triangles.
      if (r > 0) Triangle(m, a, b, d);
      if (r + 1 < rings) Triangle(m, b, c, d);
    }
  }
  return *this;
}

// The front turns with the matrix: a pitch of 90 degrees, as the "Blob" primitive uses, takes -z
// to +y, so the normal points up.
MeshBuilder& MeshBuilder::Disc(const Mat4& m, int segments) {
  OrientFlat(Vec3(0.0f, 0.0f, -1.0f));
  TwoSided();
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2.0f * Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
    Triangle(m, Vec3(0.0f), Vec3(0.5f * std::cos(a0), 0.5f * std::sin(a0), 0.0f),
             Vec3(0.5f * std::cos(a1), 0.5f * std::sin(a1), 0.0f));
  }
  return *this;
}

MeshBuilder& MeshBuilder::Pyramid(const Mat4& m) {
  // The centre must lie inside the solid. From the origin, which is in the base's plane, the
  // base's away vector would be at right angles to its normal and decide nothing; from y 0.25 it
  // points down.
  Orient(Vec3(0.0f, 0.25f, 0.0f));
  const Vec3 apex(0.0f, 1.0f, 0.0f);
  const Vec3 c[4] = {{-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, {-0.5f, 0.0f, 0.5f}};
  for (int i = 0; i < 4; ++i) Triangle(m, c[i], apex, c[(i + 1) % 4]);
  Quad(m, c[0], c[1], c[2], c[3]);
  return *this;
}

// `inner` is a radius on the same scale as the outer 0.5. "SoftDot" passes 0.31 to meet a disc
// scaled by 0.62, with 12 segments in both so the edges line up.
MeshBuilder& MeshBuilder::Ring(const Mat4& m, float inner, int segments) {
  OrientFlat(Vec3(0.0f, 0.0f, -1.0f));
  TwoSided();
  for (int i = 0; i < segments; ++i) {
    const float a0 = 2.0f * Pi * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 2.0f * Pi * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vec3 o0(std::cos(a0), std::sin(a0), 0.0f), o1(std::cos(a1), std::sin(a1), 0.0f);
    Quad(m, o0 * inner, o0 * 0.5f, o1 * 0.5f, o1 * inner);
  }
  return *this;
}

// Fills in the last part's index count before the mesh is moved out. The builder gives its mesh
// away, so this is the final call on it.
Mesh MeshBuilder::Build() {
  CloseOpenPart();
  partOpen_ = false;
  return std::move(mesh_);
}

}  // namespace ff

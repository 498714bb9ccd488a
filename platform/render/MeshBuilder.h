// Builds meshes from primitives placed by a matrix: boxes, prisms, spheres, discs, pyramids. Each
// primitive goes into the part that is open, so one mesh can hold several material slots.
#pragma once

#include "platform/render/Mesh.h"

namespace ff {

class MeshBuilder {
 public:
  explicit MeshBuilder(std::string name);

  // Where a primitive goes: moved to `position`, turned by Euler angles in degrees (yaw, then pitch,
  // then roll, as the builders have always composed them) and scaled.
  static Mat4 Place(Vec3 position, Vec3 scale, Vec3 eulerDegrees = Vec3(0.0f));

  // Starts a new part; primitives added afterwards belong to it.
  MeshBuilder& BeginPart(int slot, bool translucent = false, float alpha = 1.0f, Vec3 tint = Vec3(1.0f));

  // A unit cube (-0.5 to 0.5) placed by `m`, flat shaded.
  MeshBuilder& Box(const Mat4& m);
  // One face of the unit cube only: 0 +x, 1 -x, 2 +y, 3 -y, 4 +z, 5 -z.
  MeshBuilder& BoxFace(const Mat4& m, int face);
  // A prism with `sides` sides around y, radius 0.5, from y -0.5 to 0.5 (a cylinder when sides is large).
  MeshBuilder& Prism(const Mat4& m, int sides, bool caps = true);
  // Only the top (y 0.5) or the bottom (y -0.5) cap of that prism.
  MeshBuilder& PrismCap(const Mat4& m, int sides, bool top);
  // A UV sphere of radius 0.5.
  MeshBuilder& Sphere(const Mat4& m, int rings = 8, int segments = 12);
  // A disc of radius 0.5 in the xy plane, facing -z (towards a camera looking along +z).
  MeshBuilder& Disc(const Mat4& m, int segments = 20);
  // A square pyramid, base the unit square at y = 0, apex at y = 1.
  MeshBuilder& Pyramid(const Mat4& m);
  // A flat ring in the xy plane between radius `inner` and 0.5.
  MeshBuilder& Ring(const Mat4& m, float inner, int segments = 24);
  // Marks the open part as seen from both sides. Discs and rings make their part so themselves:
  // every other primitive is a solid's faces (or a face of one), seen only from outside.
  MeshBuilder& TwoSided();

  Mesh Build();

 private:
  void Triangle(const Mat4& m, Vec3 a, Vec3 b, Vec3 c);
  void Quad(const Mat4& m, Vec3 a, Vec3 b, Vec3 c, Vec3 d);
  void CloseOpenPart();
  void Orient(Vec3 center);
  void OrientFlat(Vec3 front);

  Mesh mesh_;
  bool partOpen_ = false;
  bool flat_ = false;
  Vec3 center_{0.0f};
  Vec3 flatFront_{0.0f, 0.0f, -1.0f};
};

}  // namespace ff

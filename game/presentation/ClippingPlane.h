// Keeps a material's "_Plane" equal to the plane through this object, perpendicular to its up
// direction, so moving or turning the object moves the clipping plane that the shader reads.
#pragma once

#include <memory>

#include "platform/core/Behaviour.h"

namespace ff {

class Material;

class ClippingPlane : public Cloneable<ClippingPlane> {
 public:
  static constexpr const char* PlaneProperty = "_Plane";

  // The material that receives the plane. Left empty in scene data, it is this object's renderer's
  // own material instance.
  std::shared_ptr<Material> mat;

 protected:
  void OnStart() override;
  void Update() override;

 private:
  Material* target_ = nullptr;
};

}  // namespace ff

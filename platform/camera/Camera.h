// A perspective camera on a scene object: it looks along the object's forward (+z) with +y up.
// Screen points are pixels of the render resolution with the origin bottom-left, the same space as
// the pointer and the interface.
#pragma once

#include "platform/camera/CameraRay.h"
#include "platform/core/Behaviour.h"
#include "platform/math/Vector.h"

namespace ff {

class Camera : public Cloneable<Camera, Component> {
 public:
  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;

  // x and y in pixels; z is the depth in world units along the view axis (not positive: behind the
  // camera, where x and y mean nothing).
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToScreenPoint(const Vec3& world, Vec2 pixelSize) const;
  // The ray from the camera's position through a pixel; its inverse in the sense that every point on
  // it projects back onto that pixel.
  CameraRay ScreenPointToRay(Vec2 pixel) const;
  CameraRay ScreenPointToRay(Vec2 pixel, Vec2 pixelSize) const;

  // World to view space (x right, y up, z forward), for the renderer.
  Mat4 WorldToCameraMatrix() const;
  // The render resolution this camera draws at, from the engine's screen.
  Vec2 PixelSize() const;

 protected:
  void OnCreate() override;
};

}  // namespace ff

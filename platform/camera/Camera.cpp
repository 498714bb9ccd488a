// Perspective projection between world points and render pixels.
#include "platform/camera/Camera.h"

#include <cmath>

#include "platform/camera/CameraSystem.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/math/Mathf.h"

namespace ff {

namespace {

// Converts between world points and render pixels for a camera that looks along its local +z,
// using its transform's rotation and position but not its scale. The field of view is vertical,
// and the aspect ratio widens it horizontally. Projection and ray building share these two
// factors, so a ray through a projected point in front of the camera passes back through that
// point.
float TanHalfFov(float fieldOfView) { return std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad); }

float Aspect(Vec2 size) { return size.y > 0.0f ? size.x / size.y : 1.0f; }

}  // namespace

void Camera::OnCreate() { engine().Service<CameraSystem>().AddCamera(*this); }

Vec2 Camera::PixelSize() const {
  const Screen& s = engine().screen();
  return Vec2(static_cast<float>(s.renderWidth()), static_cast<float>(s.renderHeight()));
}

Mat4 Camera::WorldToCameraMatrix() const {
  const Transform& t = transform();
  const Quat inv = glm::inverse(t.rotation());
  Mat4 m = glm::mat4_cast(inv);
  const Vec3 p = inv * t.position();
  // A world point w must become inv * (w - position), so the translation column is the rotated
  // position, negated.
  m[3] = Vec4(-p, 1.0f);
  return m;
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return WorldToScreenPoint(world, PixelSize()); }

Vec3 Camera::WorldToScreenPoint(const Vec3& world, Vec2 pixelSize) const {
  const Transform& t = transform();
  const Vec3 v = glm::inverse(t.rotation()) * (world - t.position());
  const float tanHalf = TanHalfFov(fieldOfView);
  // A point in the camera's own plane has no projection; keep the numbers finite rather than divide by 0.
  const float depth = std::fabs(v.z) > 1e-6f ? v.z : (v.z < 0.0f ? -1e-6f : 1e-6f);
  const float ndcX = v.x / (depth * tanHalf * Aspect(pixelSize));
  const float ndcY = v.y / (depth * tanHalf);
  // With a 90 degree field of view and an 800x600 size, the camera-space point (0, 5, 10) has ndcY
  // 0.5 and lands at (400, 450). The returned z is the signed depth, negative behind the camera.
  return Vec3((ndcX + 1.0f) * 0.5f * pixelSize.x, (ndcY + 1.0f) * 0.5f * pixelSize.y, v.z);
}

CameraRay Camera::ScreenPointToRay(Vec2 pixel) const { return ScreenPointToRay(pixel, PixelSize()); }

CameraRay Camera::ScreenPointToRay(Vec2 pixel, Vec2 pixelSize) const {
  const Transform& t = transform();
  const float tanHalf = TanHalfFov(fieldOfView);
  // A zero size falls back to 0, the middle of the view, instead of dividing by zero.
  const float ndcX = pixelSize.x > 0.0f ? pixel.x / pixelSize.x * 2.0f - 1.0f : 0.0f;
  const float ndcY = pixelSize.y > 0.0f ? pixel.y / pixelSize.y * 2.0f - 1.0f : 0.0f;
  const Vec3 local(ndcX * tanHalf * Aspect(pixelSize), ndcY * tanHalf, 1.0f);
  CameraRay ray;
  ray.origin = t.position();
  ray.direction = SafeNormalize(t.rotation() * local);
  return ray;
}

}  // namespace ff

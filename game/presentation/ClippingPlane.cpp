// The plane update: (n, -(n · p)) with n the object's up direction and p its position.
#include "game/presentation/ClippingPlane.h"

#include "platform/core/Expect.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

namespace ff {

void ClippingPlane::OnStart() {
  if (mat) {
    target_ = mat.get();
  } else if (MeshRenderer* renderer = gameObject().GetComponent<MeshRenderer>()) {
    target_ = &renderer->material();
  }
  Expect(target_ != nullptr, "ClippingPlane: no material to set the plane on");
}

void ClippingPlane::Update() {
  if (target_ == nullptr) return;
  const Vec3 n = SafeNormalize(transform().up());
  const Vec3 p = transform().position();
  target_->SetVector(PlaneProperty, Vec4(n.x, n.y, n.z, -glm::dot(n, p)));
}

}  // namespace ff

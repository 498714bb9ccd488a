// Accessors of a reported collision.
#include "platform/physics/Collision.h"

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace ff {

SceneObject& Collision::gameObject() const { return other_->gameObject(); }
Transform& Collision::transform() const { return other_->transform(); }

}  // namespace ff

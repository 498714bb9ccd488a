// The bumper's blast: enemies of the level world near the pad are knocked away.
#include "game/opponents/Bumper.h"

#include <vector>

#include "game/opponents/Enemy.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ff {

void Bumper::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  const bool isPlayer =
      other.gameObject().CompareTag("Player") || (body != nullptr && body->gameObject().CompareTag("Player"));
  if (!isPlayer) return;
  ++timesTriggered_;
  const Vec3 centre = transform().position();
  // Hidden enemies wait below the course for their reveal; a blast must not fling them up early.
  for (Enemy* e : transform().root().gameObject().GetComponentsInChildren<Enemy>()) {
    if (e->state == EnemyState::Disabled) continue;
    if (glm::distance(e->transform().position(), centre) <= radius) e->OnHit(energy);
  }
}

}  // namespace ff

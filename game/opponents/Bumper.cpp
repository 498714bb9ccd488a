// The bumper's blast: enemies of the level world near the pad are knocked away.
#include "game/opponents/Bumper.h"

#include <vector>

#include "game/opponents/Enemy.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ff {

namespace {
// What GetComponentsInChildren<Enemy>() gathers (active objects only, this one first, depth-first),
// into a kept list instead of a new one per blast.
void CollectActive(const SceneObject& object, std::vector<Enemy*>& out) {
  if (object.activeInHierarchy()) {
    for (const auto& c : object.components()) {
      if (c->isDestroyed()) continue;
      if (auto* e = ComponentCast<Enemy>::Of(c.get())) out.push_back(e);
    }
  }
  for (Transform* child : object.transform().children()) CollectActive(child->gameObject(), out);
}
}  // namespace

void Bumper::OnCreate() {
  // Hidden enemies stay active (they only wait below the course): this finds all a blast could meet.
  FindEnemies();
  enemies_.reserve(enemies_.size() + 4);
}

void Bumper::FindEnemies() {
  enemies_.clear();
  CollectActive(transform().root().gameObject(), enemies_);
}

void Bumper::OnTriggerEnter(Collider& other) {
  Rigidbody* body = other.attachedRigidbody();
  const bool isPlayer =
      other.gameObject().CompareTag("Player") || (body != nullptr && body->gameObject().CompareTag("Player"));
  if (!isPlayer) return;
  ++timesTriggered_;
  const Vec3 centre = transform().position();
  // Hidden enemies wait below the course for their reveal; a blast must not fling them up early.
  FindEnemies();
  for (Enemy* e : enemies_) {
    if (e->state == EnemyState::Disabled) continue;
    if (glm::distance(e->transform().position(), centre) <= radius) e->OnHit(energy);
  }
}

}  // namespace ff

// Hiding a zone's enemies as the level starts and raising them when the player enters the zone.
#include "game/opponents/RevealZone.h"

#include <algorithm>

#include "game/opponents/Enemy.h"
#include "platform/core/ComponentCast.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace ff {

namespace {

// Every Enemy of `object` and its descendants, inactive ones too, depth-first, this object first.
void CollectUnder(SceneObject& object, std::vector<Enemy*>& out) {
  for (const auto& c : object.components()) {
    if (c->isDestroyed()) continue;
    if (auto* e = ComponentCast<Enemy>::Of(c.get())) out.push_back(e);
  }
  for (Transform* child : object.transform().children()) CollectUnder(child->gameObject(), out);
}

void CollectNamed(SceneObject& object, const std::vector<std::string>& names, std::vector<Enemy*>& out) {
  if (std::find(names.begin(), names.end(), object.name()) != names.end()) {
    if (Enemy* e = object.GetComponent<Enemy>()) out.push_back(e);
  }
  for (Transform* child : object.transform().children()) CollectNamed(child->gameObject(), names, out);
}

bool IsPlayer(Collider& other) {
  if (other.gameObject().CompareTag("Player")) return true;
  Rigidbody* body = other.attachedRigidbody();
  return body != nullptr && body->gameObject().CompareTag("Player");
}

}  // namespace

void RevealZone::OnCreate() {
  Find();
  enemies_.reserve(found_.size());
}

void RevealZone::OnStart() {
  Collect();
  for (const Ref<Enemy>& e : enemies_) e->Hide();
}

void RevealZone::Find() {
  found_.clear();
  CollectUnder(gameObject(), found_);
  if (!enemyNames.empty()) CollectNamed(transform().root().gameObject(), enemyNames, found_);
}

void RevealZone::Collect() {
  Find();
  for (Enemy* e : found_) {
    const Ref<Enemy> ref(e);
    // An enemy both under the zone and named by it must rise once, not twice as high.
    if (std::find(enemies_.begin(), enemies_.end(), ref) == enemies_.end()) enemies_.push_back(ref);
  }
}

void RevealZone::OnTriggerEnter(Collider& other) {
  if (isRevealed_ || !IsPlayer(other)) return;
  isRevealed_ = true;
  for (const Ref<Enemy>& e : enemies_) {
    if (e) e->Reveal();
  }
}

}  // namespace ff

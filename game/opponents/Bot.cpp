// The racing bot's driver: goal choice, the heading hand-over and what its trigger volume senses.
#include "game/opponents/Bot.h"

#include <algorithm>
#include <cmath>

#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace ff {

namespace {

std::vector<Ref<SceneObject>> Snapshot(const std::vector<SceneObject*>& objects) {
  std::vector<Ref<SceneObject>> out;
  out.reserve(objects.size());
  for (SceneObject* o : objects) out.emplace_back(o);
  return out;
}

// A wing that is gone, or will be at the end of this frame, is no longer worth heading for.
bool IsGone(const Ref<SceneObject>& o) { return o.IsNull() || o->isDestroying(); }

}  // namespace

SceneObject* Bot::NextPlatform() const { return nextPlatform.Get(); }

void Bot::OnStart() {
  movement = gameObject().GetComponent<CharMovement>();
  platforms = Snapshot(scene().FindObjectsWithTag("Platform"));
  towers = Snapshot(scene().FindObjectsWithTag("Tower"));
  finishLine = scene().FindWithTag("FinishLine");
}

void Bot::PhysicsStep() {
  if (CheckForWings()) return;
  CheckForPlatforms();
}

bool Bot::CheckForWings() {
  DropDeadWings();
  if (targetWings.empty()) return false;
  SetRotation(GetDirection(*targetWings.front()));
  return true;
}

void Bot::CheckForPlatforms() {
  if (nextPlatform) {
    // The heading towards the finish line was handed over when it was chosen; it is not renewed.
    if (!(nextPlatform == finishLine)) SetRotation(GetDirection(*nextPlatform));
    return;
  }
  ChooseGoal();
}

void Bot::ChooseGoal() {
  // 4 chances in 10 to look at platforms first, otherwise towers first.
  const int n = engine().random().Range(0, 10);
  const bool platformsFirst = n < 4;
  float best = FarAway;
  SceneObject* goal = NearestEligible(platformsFirst ? platforms : towers, best);
  if (goal == nullptr) goal = NearestEligible(platformsFirst ? towers : platforms, best);
  if (finishLine) {
    const float toFinish = glm::distance(transform().position(), finishLine->transform().position());
    if (toFinish < best) goal = finishLine.Get();
  }
  nextPlatform = goal;
  if (goal != nullptr) SetRotation(GetDirection(*goal));
}

SceneObject* Bot::NearestEligible(const std::vector<Ref<SceneObject>>& candidates, float& best) const {
  const Vec3 self = transform().position();
  // Without a finish line nothing can be "not farther from it", so nothing qualifies.
  if (!finishLine) return nullptr;
  const Vec3 finish = finishLine->transform().position();
  const float selfToFinish = glm::distance(self, finish);
  SceneObject* found = nullptr;
  for (const Ref<SceneObject>& ref : candidates) {
    SceneObject* o = ref.Get();
    if (o == nullptr || IsMarked(*o) || o->name() == "StartPlatform") continue;
    const Vec3 p = o->transform().position();
    if (p.y > self.y - MinDropToGoal) continue;
    if (glm::distance(p, finish) > selfToFinish) continue;
    const float d = glm::distance(self, p);
    if (d < best) {
      best = d;
      found = o;
    }
  }
  return found;
}

float Bot::GetDirection(const SceneObject& target) const {
  const Vec3 b = transform().position();
  const Vec3 t = target.transform().position();
  return std::fmod(360.0f + std::atan2(t.x - b.x, t.z - b.z) * 57.29578f, 360.0f);
}

void Bot::SetRotation(float value) {
  if (std::fabs(value - rotation) <= MinHeadingChange) return;
  rotation = value;
  if (movement) movement->SetTargetRotation(value);
}

bool Bot::IsMarked(const SceneObject& o) const {
  return std::find(markedRoads.begin(), markedRoads.end(), &o) != markedRoads.end();
}

const std::vector<Ref<SceneObject>>& Bot::TargetWings() const {
  DropDeadWings();
  return targetWings;
}

void Bot::DropDeadWings() const {
  targetWings.erase(std::remove_if(targetWings.begin(), targetWings.end(), IsGone), targetWings.end());
}

void Bot::OnTriggerEnter(Collider& other) {
  DropDeadWings();
  SceneObject& g = other.gameObject();
  if (g.GetComponent<Weapon>() != nullptr) targetWings.emplace_back(g);
  if ((g.CompareTag("Platform") || g.CompareTag("Tower")) && !IsMarked(g)) {
    markedRoads.emplace_back(g);
    nextPlatform.Reset();
  }
}

void Bot::OnTriggerExit(Collider& other) {
  DropDeadWings();
  SceneObject& g = other.gameObject();
  if (g.GetComponent<Weapon>() == nullptr) return;
  auto it = std::find(targetWings.begin(), targetWings.end(), &g);
  if (it != targetWings.end()) targetWings.erase(it);
}

}  // namespace ff

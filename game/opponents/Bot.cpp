// The racing bot's driver: goal choice, keeping its line on the course, the heading hand-over and
// what its trigger volume senses.
#include "game/opponents/Bot.h"

#include <algorithm>
#include <cmath>

#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/core/ComponentCast.h"

namespace ff {

namespace {

// A wing that is gone, or will be at the end of this frame, is no longer worth heading for.
bool IsGone(const Ref<SceneObject>& o) { return o.IsNull() || o->isDestroying(); }

constexpr float DegToRad = 0.01745329f;
// Where the line is sampled, and how far in from a road's edge a sample must lie: the body is half a
// unit wide and the turn towards a new heading takes a few steps.
constexpr float SampleStep = 1.5f;
constexpr float EdgeInset = 1.2f;
// The widest open air a line may cross and still count as on the course: the longest boosted glide.
constexpr float MaxGap = 30.0f;
// How wide a berth a line gives a trap: the body's half width and a little more for the turn.
constexpr float TrapClearance = 1.3f;
// Roads this far below the bot are what its line can still come down onto.
constexpr float ReachBelow = 60.0f;
constexpr float CorrectionStep = 5.0f;

// The shortest signed turn from heading a to heading b, in degrees.
float Turn(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

}  // namespace

SceneObject* Bot::NextPlatform() const { return nextPlatform.Get(); }

void Bot::OnCreate() {
  ReadCourse();
  // Each road is marked at most once and the roads near the bot are at most all of them.
  markedRoads.reserve(platforms.size() + towers.size());
  // A volume can sense every wing lying on the course; the ones gates add come on top.
  scene().FindObjectsWithTag("Wing", found);
  targetWings.reserve(found.size() + 16);
  targetItems.reserve(found.size() + 16);
  planner.ReserveNear();
  nearTraps.reserve(traps.size());
}

void Bot::OnStart() {
  movement = gameObject().GetComponent<CharMovement>();
  // Read again: what the course holds at the first activation is what the bot drives on, as ever.
  ReadCourse();
  skill = engine().random().Range(0.0f, 1.0f);
  planner.ReserveNear();
  if (nearTraps.capacity() < traps.size()) nearTraps.reserve(traps.size());
}

void Bot::Snapshot(std::string_view tag, std::vector<Ref<SceneObject>>& out) {
  scene().FindObjectsWithTag(tag, found);
  out.clear();
  for (SceneObject* o : found) out.emplace_back(o);
}

void Bot::ReadCourse() {
  Snapshot("Platform", platforms);
  Snapshot("Tower", towers);
  Snapshot("Multiplier", gates);
  finishLine = scene().FindWithTag("FinishLine");
  // Colliders are walked in place: GetComponents would hand back a new list per road.
  planner.ClearRoads();
  for (const std::vector<Ref<SceneObject>>* group : {&platforms, &towers}) {
    for (const Ref<SceneObject>& o : *group) {
      for (const auto& component : o->components()) {
        if (const auto* c = dynamic_cast<const Collider*>(component.get())) planner.AddRoad(*c);
      }
    }
  }
  traps.clear();
  scene().FindObjectsWithTag("Trap", found);
  for (SceneObject* o : found) {
    for (const auto& component : o->components()) {
      const auto* c = dynamic_cast<const Collider*>(component.get());
      if (c != nullptr && !c->isDestroyed()) traps.push_back(c->bounds());
    }
  }
}

void Bot::PhysicsStep() {
  if (CheckForGates()) return;
  if (CheckForWings()) return;
  CheckForPlatforms();
}

bool Bot::CheckForGates() {
  const Vec3 p = transform().position();
  const float facing = transform().localEulerAngles().y;
  const float reach = MaxGateReach * skill;
  for (const Ref<SceneObject>& g : gates) {
    if (!g || !g->activeInHierarchy()) continue;
    const Vec3 q = g->transform().position();
    // Only gates on the bot's own level of the course: one on a road below is not on this line.
    if (std::fabs(q.y - p.y) > 1.0f || glm::distance(Vec2(q.x, q.z), Vec2(p.x, p.z)) > reach) continue;
    const float heading = GetDirection(*g);
    if (std::fabs(Turn(facing, heading)) > MaxGateTurn) continue;
    SetRotation(KeepOnCourse(heading));
    return true;
  }
  return false;
}

bool Bot::CheckForWings() {
  DropDeadWings();
  if (targetWings.empty()) return false;
  const float facing = transform().localEulerAngles().y;
  const float limit = MinWingTurn + (MaxWingTurn - MinWingTurn) * skill;
  // The first sensed wing that can still be picked up and lies ahead; the ones run past stay sensed
  // until they leave the volume, but turning back for them would lose the race.
  for (std::size_t i = 0; i < targetWings.size(); ++i) {
    const SceneObject& w = *targetWings[i];
    const Weapon* item = ItemOf(i);
    float heading;
    if (!WingAhead(w, item, facing, limit, heading)) continue;
    Steer(heading);
    return true;
  }
  return false;
}

bool Bot::WingAhead(const SceneObject& wing, const Weapon* item, float facing, float limit, float& heading) const {
  // A wing on another runner's stick, or one shed and falling, passes through the volume too; only
  // one still lying on the course can be picked up.
  if (item == nullptr || item->GetState() != WeaponState::LANDED) return false;
  heading = GetDirection(wing);
  return std::fabs(Turn(facing, heading)) < limit;
}

void Bot::CheckForPlatforms() {
  if (nextPlatform) {
    // The heading towards the finish line was aimed when it was chosen and is not renewed; only the
    // line is still kept on the course.
    if (nextPlatform == finishLine) {
      if (aimHeading != NoHeading) Steer(aimHeading);
    } else {
      Steer(GetDirection(*nextPlatform));
    }
    return;
  }
  ChooseGoal();
}

void Bot::Steer(float aim) {
  aimHeading = aim;
  SetRotation(KeepOnCourse(aim));
}

float Bot::KeepOnCourse(float aim) const {
  const Vec3 p = transform().position();
  const float lookAhead = MinLookAhead + (MaxLookAhead - MinLookAhead) * skill;
  // Only roads the line could reach matter, and none above the bot: it cannot climb.
  const float around = lookAhead + MaxGap;
  Bounds window;
  window.min = p - Vec3(around);
  window.max = p + Vec3(around);
  planner.SelectNear(window, p.y - ReachBelow, p.y + 0.5f);
  if (planner.near().empty()) return aim;
  // A sample lies at most `lookAhead` from the bot, and a trap counts within its clearance: the
  // others cannot be met by any line of this step (the extra unit only keeps rounding on the safe side).
  const float trapReach = lookAhead + TrapClearance + 1.0f;
  nearTraps.clear();
  for (const Bounds& b : traps) {
    if (!(b.max.y > p.y - 1.0f && b.min.y < p.y + 2.0f)) continue;
    if (p.x < b.min.x - trapReach || p.x > b.max.x + trapReach || p.z < b.min.z - trapReach || p.z > b.max.z + trapReach) continue;
    nearTraps.push_back(b);
  }
  const float aimCost = LineCost(aim, lookAhead);
  if (aimCost <= 0.0f) return aim;
  // The course runs towards the finish line: a line that turns away from it stays on the road only
  // by running back along it.
  const float course = finishLine ? GetDirection(*finishLine) : aim;
  // Lines are tried around the aim and around the course: an aim far to one side (a wing off the
  // line) may leave nothing near it that stays on the road.
  // A line scored twice scores the same and cannot replace itself, so none is walked twice: the
  // aim's own (scored above), the centre's at no correction (one line, not two) and, when the course
  // runs along the aim, the course's lines (the aim's again).
  float best = aim;
  float bestScore = aimCost * 10.0f;
  const float centres[2] = {aim, course};
  const int centreCount = course == aim ? 1 : 2;
  for (int c = 0; c < centreCount; ++c) {
    const float centre = centres[c];
    for (float k = c == 0 ? CorrectionStep : 0.0f; k <= MaxLineCorrection; k += CorrectionStep) {
      for (int side = k == 0.0f ? 1 : 0; side < 2; ++side) {
        const float h = side == 0 ? centre - k : centre + k;
        if (std::fabs(Turn(course, h)) > MaxLineCorrection) continue;
        // A line's score is never below its turn's part, so one turned as far from the aim as the
        // best score allows cannot win: its line need not be walked.
        const float turnCost = std::fabs(Turn(aim, h)) * 0.1f;
        if (turnCost >= bestScore) continue;
        const float score = LineCost(h, lookAhead) * 10.0f + turnCost;
        if (score < bestScore) {
          bestScore = score;
          best = std::fmod(h + 360.0f, 360.0f);
        }
      }
    }
  }
  return best;
}

float Bot::LineCost(float heading, float lookAhead) const {
  const Vec3 p = transform().position();
  const float sx = std::sin(heading * DegToRad), sz = std::cos(heading * DegToRad);
  auto trapped = [&](float d) {
    const float x = p.x + sx * d, z = p.z + sz * d;
    for (const Bounds& b : nearTraps) {
      if (CoursePlanner::Covers(b, x, z, TrapClearance)) return true;
    }
    return false;
  };
  auto overRoad = [&](float d) { return planner.OverNearRoad(p.x + sx * d, p.z + sz * d, -EdgeInset); };
  for (float d = SampleStep; d <= lookAhead; d += SampleStep) {
    if (trapped(d)) return lookAhead - d + 1.0f;
    if (overRoad(d)) continue;
    // Open air is fine when the line comes down on a road beyond it: that is a gap to glide over.
    float landing = d + SampleStep;
    while (landing <= d + MaxGap && !overRoad(landing)) landing += SampleStep;
    if (landing > d + MaxGap) return lookAhead - d + 1.0f;  // the sooner it runs off, the worse
    d = landing;
  }
  return 0.0f;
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
  if (goal != nullptr) Steer(GetDirection(*goal));
}

SceneObject* Bot::NearestEligible(const std::vector<Ref<SceneObject>>& candidates, float& best) const {
  const Vec3 self = transform().position();
  // Without a finish line nothing can be "not farther from it", so nothing qualifies.
  if (!finishLine) return nullptr;
  const Vec3 finish = finishLine->transform().position();
  const float selfToFinish = glm::distance(self, finish);
  SceneObject* nearest = nullptr;
  for (const Ref<SceneObject>& ref : candidates) {
    SceneObject* o = ref.Get();
    if (o == nullptr || IsMarked(ref) || o->name() == "StartPlatform") continue;
    const Vec3 p = o->transform().position();
    if (p.y > self.y - MinDropToGoal) continue;
    if (glm::distance(p, finish) > selfToFinish) continue;
    const float d = glm::distance(self, p);
    if (d < best) {
      best = d;
      nearest = o;
    }
  }
  return nearest;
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

bool Bot::IsMarked(const Ref<SceneObject>& road) const {
  // Compared by id: the same answer as by object for a live one, without resolving every entry.
  return std::find(markedRoads.begin(), markedRoads.end(), road) != markedRoads.end();
}

const std::vector<Ref<SceneObject>>& Bot::TargetWings() const {
  DropDeadWings();
  return targetWings;
}

void Bot::DropDeadWings() const {
  const std::uint64_t version = scene().destructionCount();
  if (version == wingsCheckedAt) return;
  // The items go with their wings, place for place.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < targetWings.size(); ++i) {
    if (IsGone(targetWings[i])) continue;
    if (kept != i) {
      targetWings[kept] = std::move(targetWings[i]);
      targetItems[kept] = std::move(targetItems[i]);
    }
    ++kept;
  }
  targetWings.resize(kept);
  targetItems.resize(kept);
  wingsCheckedAt = version;
}

void Bot::OnTriggerEnter(Collider& other) {
  DropDeadWings();
  // Room for every road of the course and a handful of wings, in case the course grew after the bot
  // was made; normally the room is there since its creation.
  if (const std::size_t roadCount = platforms.size() + towers.size(); markedRoads.capacity() < roadCount) markedRoads.reserve(roadCount);
  if (targetWings.capacity() < 16) targetWings.reserve(16);
  if (targetItems.capacity() < targetWings.capacity()) targetItems.reserve(targetWings.capacity());
  SceneObject& g = other.gameObject();
  if (Weapon* item = ComponentCast<Weapon>::In(g); item != nullptr) {
    targetWings.emplace_back(g);
    targetItems.emplace_back(*item);
    wingsCheckedAt = NotChecked;  // looked at again on the next read, as every new entry was
  }
  if ((g.CompareTag("Platform") || g.CompareTag("Tower")) && !IsMarked(Ref<SceneObject>(g))) {
    markedRoads.emplace_back(g);
    nextPlatform.Reset();
  }
}

void Bot::OnTriggerExit(Collider& other) {
  DropDeadWings();
  SceneObject& g = other.gameObject();
  // Only a sensed wing can leave the list, so the list is looked at first; what it kept of the item
  // answers whether the object is still a wing while that item lives.
  auto it = std::find(targetWings.begin(), targetWings.end(), Ref<SceneObject>(g));
  if (it == targetWings.end()) return;
  const std::size_t i = static_cast<std::size_t>(it - targetWings.begin());
  if (ItemOf(i) == nullptr) return;
  targetItems.erase(targetItems.begin() + static_cast<std::ptrdiff_t>(i));
  targetWings.erase(it);
}

Weapon* Bot::ItemOf(std::size_t i) const {
  Weapon* item = targetItems[i].Get();
  // A live item is what the object's own lookup would find first; otherwise it is asked again.
  if (item != nullptr && !item->isDestroyed()) return item;
  return ComponentCast<Weapon>::In(*targetWings[i]);
}

}  // namespace ff

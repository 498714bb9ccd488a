// The person-like player's eyes, judgement and finger.
#include "app/PersonPlayer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/opponents/Enemy.h"
#include "game/services/TransformExtensions.h"
#include "platform/camera/Camera.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/ui/Graphic.h"

namespace ff::app {
namespace {

constexpr float RadToDeg = 57.29578f;
constexpr float SteerDegreesPerPixel = 0.3f;  // what a player learns in the first seconds of play
// How far ahead a person reads the course, where it aims, and how wide it looks to either side.
constexpr float LookAhead = 16.0f;
constexpr float RunOut = 8.0f;
constexpr float SampleStep = 0.5f;
constexpr int AimPoints = 12;
constexpr float MaxHeading = 55.0f;
constexpr float EdgeMargin = 1.0f;
constexpr float TrapMargin = 1.4f;
constexpr float EnemyReach = 4.0f;
constexpr float PickupReach = 1.2f;
constexpr float LateTurn = 11.0f;
// A person keeps to the course's direction unless something is worth a turn, and dislikes turning.
constexpr float HeadingCost = 0.08f;
constexpr float ChangeCost = 0.06f;
// Degrees a second below which the character counts as done turning.
constexpr float SettledTurnRate = 30.0f;

float HeadingOf(Vec3 forward) { return std::atan2(forward.x, forward.z) * RadToDeg; }

// The shortest turn from one heading to another, in (-180, 180].
float Turn(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

bool Inside2d(const Bounds& b, float x, float z, float margin) {
  return x >= b.min.x - margin && x <= b.max.x + margin && z >= b.min.z - margin && z <= b.max.z + margin;
}

bool Near2d(Vec3 a, float x, float z, float reach) {
  const float dx = a.x - x, dz = a.z - z;
  return dx * dx + dz * dz <= reach * reach;
}

// What a gate's label says: "x3" on a multiplier, "+12" on an adder.
}  // namespace

PersonPlayer::PersonPlayer(std::uint64_t seed, Skill skill, InputRecorder* recorder)
    : skill_(skill), random_(seed ^ 0x9e3779b97f4a7c15ull), finger_(recorder) {}

float PersonPlayer::Normal() {
  // Box-Muller on the player's own generator, so the game's random draws are left alone.
  const float u = std::max(random_.Value(), 1e-6f), v = random_.Value();
  return std::sqrt(-2.0f * std::log(u)) * std::cos(6.2831853f * v);
}

double PersonPlayer::Reaction() {
  const double r = skill_.reactionSeconds + skill_.reactionSpread * static_cast<double>(Normal());
  return std::clamp(r, 0.5 * skill_.reactionSeconds, 2.0 * skill_.reactionSeconds);
}

// ------------------------------------------------------------------------------- the eyes

bool PersonPlayer::LevelMapShown(Engine& engine) const {
  // The map's shine is the last of it to fade in.
  SceneObject* shine = engine.scene().Find("ShineEffect");
  if (shine == nullptr) return false;
  const Graphic* g = shine->GetComponent<Graphic>();
  return g != nullptr && g->color.a >= 0.99f;
}

PersonPlayer::Screen PersonPlayer::Look(Engine& engine, std::optional<Rect>& button) {
  button = resultButton_.Look(engine);
  if (button) return Screen::Result;
  if (LevelMapShown(engine)) return Screen::LevelMap;
  if (engine.scene().FindWithTag("Player") != nullptr && engine.scene().FindWithTag("MainCamera") != nullptr) {
    return Screen::Play;
  }
  return Screen::Other;
}

void PersonPlayer::See(Engine& engine, const Camera& camera, SceneObject& player) {
  const Vec3 p = player.transform().position();
  const Vec2 size = camera.PixelSize();
  auto onScreen = [&](Vec3 q) {
    const Vec3 s = camera.WorldToScreenPoint(q);
    return s.z > 0.0f && s.x >= -0.05f * size.x && s.x <= 1.05f * size.x && s.y >= -0.05f * size.y &&
           s.y <= 1.05f * size.y;
  };
  Scene& scene = engine.scene();

  // Roads stand still: found once per level (the character is new each level), seen while on screen.
  if (roadsOf_.Get() != &player) {
    roadsOf_ = player;
    roads_.clear();
    for (const char* tag : {"Platform", "Tower"}) {
      scene.FindObjectsWithTag(tag, found_);
      for (SceneObject* o : found_) {
        for (const auto& c : o->components()) {
          auto* collider = dynamic_cast<Collider*>(c.get());
          if (collider != nullptr && !collider->isTrigger()) roads_.push_back(collider->bounds());
        }
      }
    }
  }
  const float zMin = p.z - 2.0f, zMax = p.z + LookAhead + RunOut + 2.0f;
  visibleRoads_.clear();
  for (const Bounds& b : roads_) {
    if (b.max.y > p.y + 0.5f || b.max.z < zMin || b.min.z > zMax) continue;
    // A road counts as seen when some of its top within the look ahead is on the screen.
    const float z0 = std::max(b.min.z, zMin), z1 = std::min(b.max.z, zMax);
    const float y = b.max.y;
    const Vec3 points[] = {{b.min.x, y, z0}, {b.max.x, y, z0}, {b.min.x, y, z1}, {b.max.x, y, z1},
                           {0.5f * (b.min.x + b.max.x), y, 0.5f * (z0 + z1)},
                           {std::clamp(p.x, b.min.x, b.max.x), y, z0}};
    for (const Vec3& q : points) {
      if (onScreen(q)) {
        visibleRoads_.push_back(b);
        break;
      }
    }
  }

  auto near = [&](Vec3 q) { return q.z >= zMin && q.z <= zMax && std::fabs(q.x - p.x) < 30.0f && onScreen(q); };
  auto boundsOf = [](SceneObject& o) {
    for (const auto& c : o.components()) {
      if (auto* collider = dynamic_cast<Collider*>(c.get())) return collider->bounds();
    }
    const Vec3 q = o.transform().position();
    return Bounds{q, q};
  };
  wings_.clear();
  gates_.clear();
  boosters_.clear();
  traps_.clear();
  enemies_.clear();
  walls_.clear();
  scene.FindObjectsWithTag("Wing", found_);
  for (SceneObject* o : found_) {
    const Transform* parent = o->transform().parent();
    // Wings still lying on the course; the carried ones hang from a runner's sticks.
    if (parent == nullptr || parent->gameObject().name() != "Pickups") continue;
    const Vec3 q = o->transform().position();
    if (near(q) && q.y < p.y + 6.0f) wings_.push_back({q, {}, 1.0f});
  }
  scene.FindObjectsWithTag("Multiplier", found_);
  for (SceneObject* o : found_) {
    const Vec3 q = o->transform().position();
    if (!near(q)) continue;
    bool multiplies = false;
    const float n = GateValue(o->name(), multiplies);
    gates_.push_back({q, boundsOf(*o), multiplies ? -n : n});
  }
  scene.FindObjectsWithTag("SpeedBooster", found_);
  for (SceneObject* o : found_) {
    if (near(o->transform().position())) boosters_.push_back({o->transform().position(), boundsOf(*o), 1.0f});
  }
  scene.FindObjectsWithTag("Trap", found_);
  for (SceneObject* o : found_) {
    if (near(o->transform().position())) traps_.push_back({o->transform().position(), boundsOf(*o), 1.0f});
  }
  scene.FindObjectsWithTag("BonusWall", found_);
  for (SceneObject* o : found_) {
    const Vec3 q = o->transform().position();
    if (q.z > p.z && onScreen(q)) walls_.push_back({q, {}, 0.0f});
  }
  // Chasing enemies: whatever carries an enemy's behaviour and stands on the course near the runner.
  for (SceneObject* root : scene.RootObjects()) {
    for (Enemy* e : root->GetComponentsInChildren<Enemy>()) {
      const Vec3 q = e->transform().position();
      if (near(q) && std::fabs(q.y - p.y) < 4.0f) enemies_.push_back({q, {}, 1.0f});
    }
  }
}

// ------------------------------------------------------------------------------- the judgement

float PersonPlayer::WantedHeading(Engine& engine, const Camera& camera, SceneObject& player, float heading) {
  See(engine, camera, player);
  const Vec3 p = player.transform().position();

  // Behind the line the walls drop into the flight path: fly straight on, as far as the wings go.
  if (!walls_.empty()) return 0.0f;

  // The wings on the character's sticks, as the screen shows them.
  const int carried = static_cast<int>(TransformExtensions::FindObjectsWithTag(player.transform(), "Wing").size());

  auto roadTop = [&](float x, float z) {
    for (const Bounds& b : visibleRoads_) {
      if (x >= b.min.x && x <= b.max.x && z >= b.min.z && z <= b.max.z) return true;
    }
    return false;
  };
  const int samples = static_cast<int>((LookAhead + RunOut) / SampleStep);
  // Where no road crosses a z at all the runner has to glide whatever it does.
  std::vector<char> roadSomewhere(static_cast<std::size_t>(samples) + 1, 0);
  for (int i = 1; i <= samples; ++i) {
    const float z = p.z + static_cast<float>(i) * SampleStep;
    for (const Bounds& b : visibleRoads_) {
      if (z >= b.min.z && z <= b.max.z) {
        roadSomewhere[static_cast<std::size_t>(i)] = 1;
        break;
      }
    }
  }

  float best = heading;
  float bestScore = -1e30f;
  std::vector<char> took(wings_.size() + gates_.size() + boosters_.size());
  for (int k = -AimPoints; k <= AimPoints; ++k) {
    const float aimX = p.x + static_cast<float>(k);
    const float h = std::clamp(std::atan2(aimX - p.x, LookAhead) * RadToDeg, -MaxHeading, MaxHeading);
    float score = -HeadingCost * std::fabs(h) - ChangeCost * std::fabs(Turn(heading, h));
    std::fill(took.begin(), took.end(), 0);
    bool trapped = false;
    for (int i = 1; i <= samples; ++i) {
      const float dz = static_cast<float>(i) * SampleStep;
      const float x = dz <= LookAhead ? p.x + (aimX - p.x) * dz / LookAhead : aimX;
      const float z = p.z + dz;
      const float weight = 1.0f - 0.5f * dz / (LookAhead + RunOut);
      if (roadSomewhere[static_cast<std::size_t>(i)]) {
        if (!roadTop(x, z)) {
          score -= 30.0f * weight;
        } else if (!roadTop(x - EdgeMargin, z) || !roadTop(x + EdgeMargin, z)) {
          score -= 6.0f * weight;
        }
      }
      for (const Seen& t : traps_) {
        if (Inside2d(t.bounds, x, z, TrapMargin) && t.bounds.max.y > p.y - 3.0f) trapped = true;
      }
      for (const Seen& e : enemies_) {
        if (Near2d(e.position, x, z, EnemyReach)) score -= 8.0f * weight;
      }
      std::size_t slot = 0;
      for (const Seen& w : wings_) {
        if (!took[slot] && Near2d(w.position, x, z, PickupReach)) {
          took[slot] = 1;
          score += 2.0f * weight;
        }
        ++slot;
      }
      for (const Seen& g : gates_) {
        if (!took[slot] && Inside2d(g.bounds, x, z, -0.6f)) {
          took[slot] = 1;
          // A multiplier is worth what it adds to the wings carried now.
          const float gain = g.value < 0.0f ? static_cast<float>(std::max(carried, 1)) * (-g.value - 1.0f) : g.value;
          score += (dz <= LateTurn ? 0.8f : 0.1f) * gain * weight;
        }
        ++slot;
      }
      for (const Seen& b : boosters_) {
        if (!took[slot] && Inside2d(b.bounds, x, z, -0.8f)) {
          took[slot] = 1;
          score += (dz <= LateTurn ? 40.0f : 1.0f) * weight;
        }
        ++slot;
      }
    }
    if (trapped) score -= 1000.0f;
    if (score > bestScore) {
      bestScore = score;
      best = h;
    }
  }
  return best;
}

// ------------------------------------------------------------------------------- each frame

void PersonPlayer::BeforeFrame(Engine& engine, double realDelta) {
  finger_.BeginFrame(engine, realDelta);
  now_ = engine.time().RealNow() + realDelta;

  std::optional<Rect> button;
  const Screen screen = Look(engine, button);
  if (screen != screen_) {
    // Something new on the screen: the person takes it in before the finger does anything.
    screen_ = screen;
    pressedThisScreen_ = false;
    dragPending_ = false;
    dragLeft_ = 0.0f;
    if (finger_.held() && screen != Screen::Play) finger_.Up(engine);
    actAt_ = now_ + (screen == Screen::Play ? Reaction() : skill_.lookSeconds * (0.7 + 0.6 * random_.Value()));
    return;
  }

  if (liftAt_ >= 0.0) {
    if (now_ >= liftAt_) {
      finger_.Up(engine);
      liftAt_ = -1.0;
    }
    return;
  }

  const float width = static_cast<float>(engine.screen().width());
  const float height = static_cast<float>(engine.screen().height());
  if (screen == Screen::LevelMap || screen == Screen::Result) {
    // One tap per screen, somewhere a thumb would go: the lower middle of the map, on the button.
    if (pressedThisScreen_ || finger_.held() || now_ < actAt_) return;
    Vec2 at(width * random_.Range(0.3f, 0.7f), height * random_.Range(0.25f, 0.5f));
    if (button) {
      at = Vec2(button->x + button->width * random_.Range(0.3f, 0.7f),
                button->y + button->height * random_.Range(0.3f, 0.7f));
    }
    finger_.Down(engine, at);
    liftAt_ = now_ + 0.06 + 0.06 * random_.Value();
    pressedThisScreen_ = true;
    return;
  }
  if (screen != Screen::Play) return;

  SceneObject* player = engine.scene().FindWithTag("Player");
  Camera* camera = engine.scene().FindComponentWithTag<Camera>("MainCamera");
  if (player == nullptr || camera == nullptr) return;
  // The facing a person sees: the character's body, which turns after the drag.
  const float heading = HeadingOf(player->transform().forward());
  const float turning = lastHeadingAt_ >= 0.0 && now_ > lastHeadingAt_
                            ? std::fabs(Turn(lastHeading_, heading)) / static_cast<float>(now_ - lastHeadingAt_)
                            : 0.0f;
  lastHeading_ = heading;
  lastHeadingAt_ = now_;

  if (finger_.held()) {
    // The drag goes on at a finger's speed; once it is done the finger lifts.
    if (dragLeft_ == 0.0f) {
      finger_.Up(engine);
      actAt_ = now_ + Reaction();
      return;
    }
    const float step = std::min(std::fabs(dragLeft_), skill_.fingerPixelsPerSecond * static_cast<float>(realDelta));
    const float move = std::copysign(step, dragLeft_);
    dragLeft_ = std::fabs(dragLeft_) - step < 0.5f ? 0.0f : dragLeft_ - move;
    finger_.MoveTo(engine, Vec2(finger_.position().x + move, finger_.position().y));
    return;
  }
  if (now_ < actAt_) return;
  if (dragPending_) {
    // The reaction has run its course: the finger goes down and the drag begins.
    dragPending_ = false;
    const float margin = 20.0f;
    const float x = std::clamp(width * random_.Range(0.35f, 0.65f), margin, width - margin);
    const float room = pendingDrag_ > 0.0f ? width - margin - x : x - margin;
    dragLeft_ = std::copysign(std::min(std::fabs(pendingDrag_), room), pendingDrag_);
    finger_.Down(engine, Vec2(x, height * random_.Range(0.2f, 0.45f)));
    ++drags_;
    return;
  }
  // Still turning from the last drag: wait to see where it ends.
  if (turning > SettledTurnRate) return;
  const float wanted = WantedHeading(engine, *camera, *player, heading);
  const float turn = Turn(heading, wanted);
  if (std::fabs(turn) < skill_.smallestTurn) {
    actAt_ = now_ + 0.5 * Reaction();
    return;
  }
  const float pixels = turn / SteerDegreesPerPixel * (1.0f + skill_.aimSpread * Normal()) + skill_.aimPixels * Normal();
  pendingDrag_ = pixels;
  dragPending_ = true;
  actAt_ = now_ + Reaction();
}

}  // namespace ff::app

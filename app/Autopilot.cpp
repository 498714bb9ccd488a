// The autopilot's eyes and finger: what it reads from the scene each frame and how that becomes a
// press, a sideways drag or a release.
#include "app/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "app/ResultButtonWatch.h"
#include "app/ScriptedInput.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/flow/SceneManager.h"
#include "game/flow/SceneState.h"
#include "game/opponents/Enemy.h"
#include "game/ui/GUIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"

namespace ff::app {

namespace {

constexpr float RadToDeg = 57.29578f;
// The planner looks this far ahead along the course and tries aim points this far to either side.
constexpr float LookAhead = 16.0f;
constexpr float RunOut = 8.0f;  // straight on past the aim point, so the line does not end at an edge
constexpr float SampleStep = 0.5f;
constexpr int AimPoints = 14;  // each side, one unit apart
constexpr float MaxHeading = 60.0f;
// Wide targets (gates, boosters) are steered for only this close: a few units sideways take little road.
constexpr float LateTurn = 11.0f;
// Wider than the runner's body: an edge or a trap corner brushed at an angle still catches it. (World
// units; Autopilot::EdgeMargin is the finger's distance from the screen's edge, in pixels.)
constexpr float RoadEdgeMargin = 1.0f;
constexpr float TrapMargin = 1.4f;
constexpr float EnemyReach = 4.0f;
constexpr float PickupReach = 1.2f;
// Bonus walls: half their width, and the room the body needs to pass one by.
constexpr float WallHalfWidth = 12.0f;
constexpr float WallClearance = 1.6f;
// A wing of glide carries a runner this far (glide speed times the shedding interval).
constexpr float GlidePerWing = 1.8f;

float Heading(Vec3 from, Vec3 to) { return std::atan2(to.x - from.x, to.z - from.z) * RadToDeg; }

}  // namespace

// ------------------------------------------------------------------------------- each frame

void Autopilot::BeforeFrame(Engine& engine, double realDelta) {
  // Halfway into the coming frame: a replay feeds it for the same frame, whatever the rounding.
  finger_.BeginFrame(engine, realDelta);

  SceneObject* holder = engine.scene().FindWithTag("SceneManager");
  SceneManager* session = holder != nullptr ? holder->GetComponent<SceneManager>() : nullptr;
  SceneObject* guiHolder = engine.scene().FindWithTag("GUIManager");
  GUIManager* gui = guiHolder != nullptr ? guiHolder->GetComponent<GUIManager>() : nullptr;
  if (session == nullptr || gui == nullptr) return;

  if (gui->guiActiveState == UIState::SucessLevel || gui->guiActiveState == UIState::FailLevel) {
    menuFrames_ = 0;
    OnResultScreen(engine);
    return;
  }
  resultFrames_ = 0;
  resultPressed_ = false;
  if (session->state == SceneState::MainMenu) {
    if (gui->guiActiveState == UIState::MainMenu && session->player) {
      InMenu(engine);
    } else {
      menuFrames_ = 0;
      if (finger_.held()) finger_.Up(engine);
    }
    return;
  }
  menuFrames_ = 0;
  if (session->state == SceneState::InGame && session->player && session->movement) {
    Steer(engine, *session, *session->player, *session->movement);
    return;
  }
  // Dead or winning: the finger comes off the screen.
  if (finger_.held()) finger_.Up(engine);
}

void Autopilot::InMenu(Engine& engine) {
  ++menuFrames_;
  // One press: the game sees every press, so the finger stays down and steers once play starts.
  if (finger_.held() || menuFrames_ < MenuWaitFrames) return;
  const Screen& screen = engine.screen();
  finger_.Down(engine, Vec2(GripX * static_cast<float>(screen.width()), GripY * static_cast<float>(screen.height())));
}

void Autopilot::OnResultScreen(Engine& engine) {
  ++resultFrames_;
  const std::optional<Rect> button = resultButton_.Look(engine);
  if (finger_.held()) {
    finger_.Up(engine);  // the button clicks on the release
    return;
  }
  if (resultFrames_ < ResultWaitFrames || !button) return;
  // The success screen's rewarded button pulses, so the steady normal button says when the screen is
  // up; it is pressed again now and then for as long as the screen stays (an ad may hold it there).
  Vec2 rewarded(0.0f);
  SceneObject* holder = engine.scene().FindWithTag("GUIManager");
  GUIManager* gui = holder != nullptr ? holder->GetComponent<GUIManager>() : nullptr;
  if (pressRewarded && gui != nullptr && gui->guiActiveState == UIState::SucessLevel &&
      gui->ResultButtonScreenPoint(ButtonType::Rewarded, rewarded)) {
    if (resultPressed_ && resultFrames_ - pressedAt_ < RewardedRetryFrames) return;
    finger_.Down(engine, rewarded);
    resultPressed_ = true;
    pressedAt_ = resultFrames_;
    return;
  }
  // One press, once the button has grown in and stands still.
  if (resultPressed_) return;
  finger_.Down(engine, button->center());
  resultPressed_ = true;
}

void Autopilot::Steer(Engine& engine, SceneManager& session, SceneObject& player, CharMovement& movement) {
  const Screen& screen = engine.screen();
  const Vec2 grip(GripX * static_cast<float>(screen.width()), GripY * static_cast<float>(screen.height()));
  if (headingOf_.Get() != &player) {
    // A new runner: nothing has steered it yet, so its wanted heading is where the count starts.
    headingOf_ = player;
    heading_ = movement.rotation;
  }
  if (!finger_.held()) {
    finger_.Down(engine, grip);
    return;
  }
  // Every pixel the finger moves is seen by the runner's next step, so the heading it is turning to is
  // the count of the drags so far.
  const float heading = heading_;

  const int wings = session.collecter ? session.collecter->WingCount() : 0;
  std::optional<float> wanted;
  if (session.isBonusStageActive()) wanted = BonusHeading(session, player, wings);
  if (!wanted) wanted = CourseHeading(session, player, heading);
  wantedHeading_ = *wanted;

  float pixels = (wantedHeading_ - heading) / movement.steerSpeed;
  pixels = std::clamp(pixels, -MaxPixelsPerFrame, MaxPixelsPerFrame);
  pixels = std::round(pixels);
  if (std::fabs(pixels) < 1.0f) return;
  const float x = finger_.position().x + pixels;
  if (x < EdgeMargin || x > static_cast<float>(screen.width()) - EdgeMargin) {
    finger_.Up(engine);  // grips again in the middle next frame
    return;
  }
  finger_.MoveTo(engine, Vec2(x, finger_.position().y));
  heading_ += pixels * movement.steerSpeed;
}

// ------------------------------------------------------------------------------- reading the course

void Autopilot::CacheRoads(SceneManager& session) {
  if (roadsOf_ == session.world && !planner_.roads().empty()) return;
  roadsOf_ = session.world;
  planner_.ClearRoads();
  if (!session.world) return;
  // Roads do not move during a session, so their bounds are read once per level world.
  for (Collider* c : session.world->GetComponentsInChildren<Collider>()) {
    if (CoursePlanner::IsRoad(c->gameObject())) planner_.AddRoad(*c);
  }
  planner_.ReserveNear();
}

std::optional<Autopilot::Kind> Autopilot::KindOf(const SceneObject& o, const Collider& c) {
  if (o.CompareTag("Wing")) return Kind::Wing;
  if (o.CompareTag("Coin")) return Kind::Coin;
  if (o.CompareTag("Trap")) return Kind::Trap;
  if (o.CompareTag("Multiplier")) return Kind::Gate;
  if (o.CompareTag("SpeedBooster")) return Kind::Booster;
  if (c.isTrigger() && o.name() == "Bumper") return Kind::Bumper;
  return std::nullopt;
}

namespace {
template <class T>
std::ptrdiff_t OffsetOf(T* cast, Component* c) {
  return cast != nullptr ? reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(c) : 0;
}
}  // namespace

const Autopilot::CastOf& Autopilot::CastsOf(Component* c) {
  const std::type_info* type = &typeid(*c);
  auto tell = [&](CastOf& entry) -> const CastOf& {
    Collider* collider = dynamic_cast<Collider*>(c);
    Enemy* enemy = dynamic_cast<Enemy*>(c);
    entry = CastOf{type, collider != nullptr, enemy != nullptr, OffsetOf(collider, c), OffsetOf(enemy, c)};
    return entry;
  };
  std::size_t slot = (reinterpret_cast<std::uintptr_t>(type) >> 4) % CastRoom;
  for (std::size_t probe = 0; probe < CastRoom; ++probe, slot = (slot + 1) % CastRoom) {
    CastOf& entry = casts_[slot];
    if (entry.type == type) return entry;
    if (entry.type == nullptr) return tell(entry);
  }
  // More kinds of component than the table has room for: this answer is not kept.
  return tell(spare_);
}

std::int32_t Autopilot::MarkOf(const SceneObject* o) const {
  if (markAt_.empty()) return -1;
  const std::size_t room = markAt_.size();
  for (std::size_t slot = (reinterpret_cast<std::uintptr_t>(o) >> 4) & (room - 1);; slot = (slot + 1) & (room - 1)) {
    const std::int32_t m = markAt_[slot];
    if (m < 0 || marks_[static_cast<std::size_t>(m)].object == o) return m;
  }
}

void Autopilot::Walk(const SceneObject& o) {
  const std::int32_t last = MarkOf(&o);
  if (last >= 0 && marks_[static_cast<std::size_t>(last)].version == o.treeVersion()) {
    // Unchanged since the last walk: its entries and its subtree's marks, moved to where they go now.
    const Mark& was = marks_[static_cast<std::size_t>(last)];
    const std::uint32_t courseAt = static_cast<std::uint32_t>(nextCourse_.size());
    const std::uint32_t marksAt = static_cast<std::uint32_t>(nextMarks_.size());
    nextCourse_.insert(nextCourse_.end(), course_.begin() + was.courseBegin, course_.begin() + was.courseEnd);
    for (std::uint32_t m = static_cast<std::uint32_t>(last); m < was.marksEnd; ++m) {
      Mark mark = marks_[m];
      mark.courseBegin = mark.courseBegin - was.courseBegin + courseAt;
      mark.courseEnd = mark.courseEnd - was.courseBegin + courseAt;
      mark.marksEnd = mark.marksEnd - static_cast<std::uint32_t>(last) + marksAt;
      nextMarks_.push_back(mark);
    }
    return;
  }
  const std::size_t self = nextMarks_.size();
  nextMarks_.push_back(Mark{&o, o.treeVersion(), static_cast<std::uint32_t>(nextCourse_.size()), 0, 0});
  for (const auto& c : o.components()) {
    const CastOf& cast = CastsOf(c.get());
    char* at = reinterpret_cast<char*>(c.get());
    Collider* collider = cast.collider ? reinterpret_cast<Collider*>(at + cast.colliderAt) : nullptr;
    Enemy* enemy = cast.enemy ? reinterpret_cast<Enemy*>(at + cast.enemyAt) : nullptr;
    // Tags and names are the level's and do not change in play, so a collider's kind is told
    // once here; one of no kind scores nothing and is not looked at again.
    std::optional<Kind> kind;
    if (collider != nullptr) kind = KindOf(o, *collider);
    if (!kind) collider = nullptr;
    if (collider != nullptr || enemy != nullptr) {
      nextCourse_.push_back(Seen{&o, c.get(), collider, enemy, kind.value_or(Kind::Wing)});
    }
  }
  for (const Transform* child : o.transform().children()) Walk(child->gameObject());
  nextMarks_[self].courseEnd = static_cast<std::uint32_t>(nextCourse_.size());
  nextMarks_[self].marksEnd = static_cast<std::uint32_t>(nextMarks_.size());
}

void Autopilot::CollectCourse(const SceneObject& world) {
  // Colliders and enemies alike, in the order a depth-first search of the world gives them (the
  // scores below add up in that order); all lists keep their room from frame to frame.
  if (courseOf_ != &world || courseVersion_ != world.treeVersion()) {
    courseOf_ = &world;
    courseVersion_ = world.treeVersion();
    nextCourse_.clear();
    nextMarks_.clear();
    Walk(world);
    course_.swap(nextCourse_);
    marks_.swap(nextMarks_);
    // The table for the next walk, at most half full.
    std::size_t room = 16;
    while (room < 2 * marks_.size()) room *= 2;
    markAt_.assign(room, -1);
    for (std::size_t m = 0; m < marks_.size(); ++m) {
      std::size_t slot = (reinterpret_cast<std::uintptr_t>(marks_[m].object) >> 4) & (room - 1);
      while (markAt_[slot] >= 0) slot = (slot + 1) & (room - 1);
      markAt_[slot] = static_cast<std::int32_t>(m);
    }
  }
  // What is inactive (or under something inactive) and what is being destroyed are not seen.
  colliders_.clear();
  enemies_.clear();
  for (const Seen& s : course_) {
    if (!s.object->activeInHierarchy() || s.component->isDestroyed()) continue;
    if (s.collider != nullptr) colliders_.push_back({s.collider, s.kind});
    if (s.enemy != nullptr) enemies_.push_back(s.enemy);
  }
}

namespace {
// Whether the thing at `q` can be within `reach` of a point at `z`: dx * dx + dz * dz <= reach * reach
// along z alone.
bool ReachesZ(Vec3 q, float z, float reach) {
  const float dz = q.z - z;
  return dz * dz <= reach * reach;
}
}  // namespace

float Autopilot::CourseHeading(SceneManager& session, SceneObject& player, float heading) {
  CacheRoads(session);
  const Vec3 p = player.transform().position();
  const float ceiling = p.y + 0.5f;
  const int wings = session.collecter ? session.collecter->WingCount() : 0;

  // Only what lies in the window ahead matters.
  const float zMin = p.z - 2.0f, zMax = p.z + LookAhead + RunOut + 2.0f;
  const float xMin = p.x - AimPoints - 8.0f, xMax = p.x + AimPoints + 8.0f;
  auto inWindow = [&](Vec3 q) { return q.z >= zMin && q.z <= zMax && q.x >= xMin && q.x <= xMax; };

  std::vector<Thing>&wingsAhead = wingsAhead_, &coins = coins_, &traps = traps_, &gates = gates_,
                     &boosters = boosters_, &bumpers = bumpers_, &enemies = enemiesAhead_;
  for (std::vector<Thing>* list : {&wingsAhead, &coins, &traps, &gates, &boosters, &bumpers, &enemies}) list->clear();
  bool chasersAbout = false;  // a bumper is worth a detour only while chasers are about
  if (session.world) {
    CollectCourse(*session.world);
    for (const Sighted& s : colliders_) {
      Collider* c = s.collider;
      SceneObject& o = c->gameObject();
      const Vec3 q = o.transform().position();
      if (!inWindow(q) || q.y > ceiling + 6.0f || q.y < p.y - 40.0f) continue;
      switch (s.kind) {
        case Kind::Wing: {
          // A wing still lying on the course; carried ones hang under a runner's stick.
          Transform* parent = o.transform().parent();
          if (parent != nullptr && parent->gameObject().name() == "Pickups") wingsAhead.push_back({q, {}, 1.0f});
          break;
        }
        case Kind::Coin:
          coins.push_back({q, {}, 1.0f});
          break;
        case Kind::Trap:
          traps.push_back({q, c->bounds(), 1.0f});
          break;
        case Kind::Gate: {
          bool multiplies = false;
          const float n = GateValue(o.name(), multiplies);
          const float gain = multiplies ? static_cast<float>(std::max(wings, 1)) * (n - 1.0f) : n;
          gates.push_back({q, c->bounds(), gain});
          break;
        }
        case Kind::Booster:
          boosters.push_back({q, c->bounds(), 1.0f});
          break;
        case Kind::Bumper:
          bumpers.push_back({q, c->bounds(), 1.0f});
          break;
      }
    }
    for (Enemy* e : enemies_) {
      const Vec3 q = e->transform().position();
      if (e->state == EnemyState::Disabled || ignoreChasers) continue;
      if (inWindow(q) && std::fabs(q.y - p.y) < 4.0f) enemies.push_back({q, {}, 1.0f});
      chasersAbout = chasersAbout || glm::distance(q, p) < 35.0f;
    }
  }

  // The roads that can matter to this look ahead: every point tested below lies inside the window.
  Bounds window;
  window.min = Vec3(xMin, 0.0f, zMin);
  window.max = Vec3(xMax, 0.0f, zMax);
  planner_.SelectNear(window, -std::numeric_limits<float>::infinity(), ceiling);

  // Every aim line samples the same distances ahead: what each sample can meet is sorted out once.
  // A road or thing that cannot reach a sample's z adds nothing there on any line, and each list
  // keeps the frame's order, so every line's score adds up exactly as a test of everything would.
  const int samples = static_cast<int>((LookAhead + RunOut) / SampleStep);
  if (rows_.size() < static_cast<std::size_t>(samples) + 1) rows_.resize(static_cast<std::size_t>(samples) + 1);
  for (int i = 1; i <= samples; ++i) {
    Row& row = rows_[static_cast<std::size_t>(i)];
    row.dz = static_cast<float>(i) * SampleStep;
    row.weight = 1.0f - 0.5f * row.dz / (LookAhead + RunOut);  // nearer matters more
    row.things.clear();
    // Rows whose z meets the same near roads share their cross-section.
    planner_.Cut(p.z + row.dz, row.roads, i > 1 ? &rows_[static_cast<std::size_t>(i) - 1].roads : nullptr);
    row.topAhead = CoursePlanner::Top(row.roads, p.x);
    const float z = row.roads.z;
    // A box counts on a line where Covers(bounds, x, z, margin) holds: its z part is the row's test.
    auto spans = [&](const std::vector<Thing>& things, Look look, float margin, auto also) {
      for (std::size_t t = 0; t < things.size(); ++t) {
        const Bounds& b = things[t].bounds;
        if (CoursePlanner::CoversZ(b, z, margin) && also(things[t])) {
          row.things.push_back({look, static_cast<int>(t), b.min.x - margin, b.max.x + margin});
        }
      }
    };
    // A point counts on a line at x where (q.x - x)^2 + (q.z - z)^2 <= reach^2: the second square is
    // the same on every line.
    auto points = [&](const std::vector<Thing>& things, Look look, float reach) {
      for (std::size_t t = 0; t < things.size(); ++t) {
        const Vec3 q = things[t].position;
        if (!ReachesZ(q, z, reach)) continue;
        const float dz = q.z - z;
        row.things.push_back({look, static_cast<int>(t), q.x, dz * dz});
      }
    };
    auto any = [](const Thing&) { return true; };
    spans(traps, Look::Trap, TrapMargin, [&](const Thing& t) { return t.bounds.max.y > p.y - 3.0f; });
    points(enemies, Look::Enemy, EnemyReach);
    points(wingsAhead, Look::Wing, PickupReach);
    points(coins, Look::Coin, PickupReach);
    spans(gates, Look::Gate, -0.6f, any);
    if (chasersAbout) spans(bumpers, Look::Bumper, -0.8f, any);
    spans(boosters, Look::Booster, -0.8f, any);
  }

  // Every aim line is scored at once, row by row: a line's score takes the same steps in the same
  // order as when each line walked all rows by itself (a row's roads, then its things in order), so
  // it adds up to the same float. The lines' x at a row never decrease from left to right, so the
  // lines a thing can count on are a run of neighbours, found by a search over the row's x.
  constexpr int Lines = 2 * AimPoints + 1;
  float aimX[Lines], headings[Lines], scores[Lines], xs[Lines];
  bool trapped[Lines];
  for (int k = -AimPoints; k <= AimPoints; ++k) {
    const int l = k + AimPoints;
    const Vec3 aim(p.x + static_cast<float>(k), p.y, p.z + LookAhead);
    aimX[l] = aim.x;
    headings[l] = std::clamp(Heading(p, aim), -MaxHeading, MaxHeading);
    scores[l] = -0.04f * std::fabs(headings[l]) - 0.06f * std::fabs(headings[l] - heading);
    trapped[l] = false;
  }
  // Taken marks, line by line: line l's mark of thing n is at l * (things of that kind) + n.
  takenWing_.assign(Lines * wingsAhead.size(), 0);
  takenCoin_.assign(Lines * coins.size(), 0);
  takenGate_.assign(Lines * gates.size(), 0);
  takenBoost_.assign(Lines * boosters.size(), 0);
  for (int i = 1; i <= samples; ++i) {
    const Row& row = rows_[static_cast<std::size_t>(i)];
    const float dz = row.dz;
    const float weight = row.weight;
    // Along each aim line up to its aim point, then straight on.
    for (int l = 0; l < Lines; ++l) xs[l] = dz <= LookAhead ? p.x + (aimX[l] - p.x) * dz / LookAhead : aimX[l];
    // Where no road lies under this z at all, a line crosses a gap whatever it does, and leaving the
    // road there is no fault.
    const CoursePlanner::Section& across = row.roads;
    if (!across.roads.empty()) {
      // CoursePlanner::Cell for each line, its walk over the edges taken on from the last line's.
      std::size_t after = 0;
      const std::size_t edges = across.edges.size();
      for (int l = 0; l < Lines; ++l) {
        const float x = xs[l];
        float& score = scores[l];
        while (after < edges && across.edges[after] <= x) ++after;
        int cell = -1;
        if (after > 0) {
          const std::size_t c = across.edges[after - 1] == x ? 2 * (after - 1) : 2 * (after - 1) + 1;
          if (across.covered[c]) cell = static_cast<int>(c);
        }
        if (cell < 0) {
          score -= 30.0f * weight;  // off the edge where the course goes on beside us
          continue;
        }
        const float top = across.tops[static_cast<std::size_t>(cell)];
        // Points on both sides that stay within the open stretch holding x lie on its road too.
        float lo = std::numeric_limits<float>::infinity(), hi = -lo;
        if (cell % 2 == 1) {
          const std::size_t j = static_cast<std::size_t>(cell) / 2;
          lo = across.edges[j];
          hi = j + 1 < across.edges.size() ? across.edges[j + 1] : lo;
        }
        auto bothOnRoad = [&](float m) {
          const float left = x - m, right = x + m;
          if (left > lo && right < hi) return true;
          return CoursePlanner::Cell(across, left) >= 0 && CoursePlanner::Cell(across, right) >= 0;
        };
        if (!bothOnRoad(RoadEdgeMargin)) score -= 6.0f * weight;
        if (!bothOnRoad(2.5f)) score -= 0.5f * weight;
        // Staying up high keeps the course ahead; a lower road taken early skips its pickups.
        if (top < p.y - 1.0f && row.topAhead.value_or(-1e9f) > top + 1.0f) score -= 0.5f * weight;
      }
    }
    // The reach and cover tests, their z parts done once for the row (see above). A box counts on the
    // lines whose x lies in [lo, hi]; a point can count only on lines within its reach and a little
    // (0.01, far more than the rounding of the positions of a course) and is tested exactly there.
    const float* const xBegin = xs;
    const float* const xEnd = xs + Lines;
    auto linesIn = [&](float from, float to) {
      const int first = static_cast<int>(std::lower_bound(xBegin, xEnd, from) - xBegin);
      const int last = static_cast<int>(std::upper_bound(xBegin, xEnd, to) - xBegin);
      return std::pair<int, int>(first, last);
    };
    for (const SeenAt& t : row.things) {
      const std::size_t n = static_cast<std::size_t>(t.index);
      switch (t.look) {
        case Look::Trap: {
          const auto [first, last] = linesIn(t.a, t.b);
          for (int l = first; l < last; ++l) trapped[l] = true;
          break;
        }
        case Look::Enemy: {
          const auto [first, last] = linesIn(t.a - EnemyReach - 0.01f, t.a + EnemyReach + 0.01f);
          for (int l = first; l < last; ++l) {
            const float dx = t.a - xs[l];
            if (dx * dx + t.b <= EnemyReach * EnemyReach) scores[l] -= 8.0f * weight;
          }
          break;
        }
        case Look::Wing: {
          const auto [first, last] = linesIn(t.a - PickupReach - 0.01f, t.a + PickupReach + 0.01f);
          for (int l = first; l < last; ++l) {
            char& taken = takenWing_[static_cast<std::size_t>(l) * wingsAhead.size() + n];
            const float dx = t.a - xs[l];
            if (!taken && dx * dx + t.b <= PickupReach * PickupReach) {
              taken = 1;
              scores[l] += 2.0f * weight;
            }
          }
          break;
        }
        case Look::Coin: {
          const auto [first, last] = linesIn(t.a - PickupReach - 0.01f, t.a + PickupReach + 0.01f);
          for (int l = first; l < last; ++l) {
            char& taken = takenCoin_[static_cast<std::size_t>(l) * coins.size() + n];
            const float dx = t.a - xs[l];
            if (!taken && dx * dx + t.b <= PickupReach * PickupReach) {
              taken = 1;
              scores[l] += 0.3f * weight;
            }
          }
          break;
        }
        case Look::Gate: {
          const auto [first, last] = linesIn(t.a, t.b);
          for (int l = first; l < last; ++l) {
            char& taken = takenGate_[static_cast<std::size_t>(l) * gates.size() + n];
            if (taken) continue;
            taken = 1;
            // Far off, a gate is reached late just as well: the pickups on the way come first.
            scores[l] += (dz <= LateTurn ? 0.8f : 0.1f) * gates[n].value * weight;
          }
          break;
        }
        case Look::Bumper: {
          const auto [first, last] = linesIn(t.a, t.b);
          for (int l = first; l < last; ++l) scores[l] += 1.0f * weight;
          break;
        }
        case Look::Booster: {
          const auto [first, last] = linesIn(t.a, t.b);
          for (int l = first; l < last; ++l) {
            char& taken = takenBoost_[static_cast<std::size_t>(l) * boosters.size() + n];
            if (taken) continue;
            taken = 1;
            scores[l] += (dz <= LateTurn ? 40.0f : 1.0f) * weight;
          }
          break;
        }
      }
    }
  }
  float best = heading;
  float bestScore = -1e30f;
  for (int l = 0; l < Lines; ++l) {
    float score = scores[l];
    if (trapped[l]) score -= 1000.0f;
    if (score > bestScore) {
      bestScore = score;
      best = headings[l];
    }
  }
  return best;
}

std::optional<float> Autopilot::BonusHeading(SceneManager& session, SceneObject& player, int wings) {
  CacheRoads(session);
  const Vec3 p = player.transform().position();
  // Where the ground under the flight path ends: from there the wings carry the runner on.
  float groundEnd = p.z;
  for (const Bounds& b : planner_.roads()) {
    if (b.max.y <= p.y + 0.5f && b.max.y > p.y - 1.0f && p.x >= b.min.x && p.x <= b.max.x && p.z <= b.max.z &&
        p.z >= b.min.z - 1.0f) {
      groundEnd = std::max(groundEnd, b.max.z);
    }
  }
  const float reach = groundEnd + (static_cast<float>(wings) + 1.0f) * GlidePerWing;

  struct Wall {
    Vec3 position;
  };
  std::vector<Wall> walls;
  for (const Ref<SceneObject>& w : session.bonusWalls) {
    if (!w || !w->activeInHierarchy()) continue;
    walls.push_back({w->transform().position()});
  }
  if (walls.empty()) return std::nullopt;
  // The walls stand in order of their multiplier; go for the furthest one the wings reach whose line
  // passes the nearer ones by.
  for (std::size_t i = walls.size(); i-- > 0;) {
    const Vec3 target = walls[i].position;
    if (target.z < p.z) continue;
    if (i > 0 && target.z - 1.0f > reach) continue;
    for (float offset : {0.0f, -3.0f, 3.0f, -4.5f, 4.5f}) {
      const Vec3 aim(target.x + offset, p.y, target.z);
      bool clear = true;
      for (std::size_t j = 0; j < i && clear; ++j) {
        const Vec3 q = walls[j].position;
        if (q.z < p.z) continue;
        const float x = p.x + (aim.x - p.x) * (q.z - p.z) / std::max(aim.z - p.z, 1.0f);
        clear = std::fabs(x - q.x) > WallHalfWidth + WallClearance;
      }
      if (clear) return std::clamp(Heading(p, aim), -MaxHeading, MaxHeading);
    }
  }
  return std::clamp(Heading(p, walls.front().position), -MaxHeading, MaxHeading);
}

}  // namespace ff::app

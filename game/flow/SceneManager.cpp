// The session: start-up, level construction, the play step, coins, deaths, bots, the finish line's
// bonus and win stages, and closing a session.
#include "game/flow/SceneManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "game/character/CharAnimator.h"
#include "game/character/CharCollecter.h"
#include "game/character/CharMovement.h"
#include "game/flow/LevelManager.h"
#include "game/presentation/RunnerColors.h"
#include "game/services/AnimationManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventLog.h"
#include "game/services/HapticFeedback.h"
#include "game/services/PlayerPreferences.h"
#include "game/services/ResourceLoader.h"
#include "game/services/SoundEffect.h"
#include "game/services/TransformExtensions.h"
#include "game/ui/GUIManager.h"
#include "game/opponents/NameGenerator.h"
#include "platform/anim/Animator.h"
#include "platform/camera/FollowCamera.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefabPool.h"
#include "platform/math/Hsv.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/WorldLabel.h"

namespace ff {

namespace {

// Walls and bots show their text on the first world-space label of their hierarchy.
void SetFirstLabel(SceneObject& root, const std::string& text) {
  // A hierarchy without a label is left as it is, so walls and bots may lack one.
  if (auto* label = root.GetComponentInChildren<WorldLabel>(true)) label->text = text;
}

}  // namespace

// SetState writes these strings to the event log. The "?" is reached only by a value that matches
// none of the cases.
const char* SceneStateName(SceneState state) {
  switch (state) {
    case SceneState::MainMenu: return "MainMenu";
    case SceneState::InGame: return "InGame";
    case SceneState::DeadStage: return "DeadStage";
    case SceneState::WinStage: return "WinStage";
  }
  return "?";
}

// Remembers the session number at the time of the call and compares it when the timer fires.
// Something scheduled in session 4 does nothing once EndSession has raised the counter to 5.
// Callers may therefore capture a bare `this`: the action runs only if this object still exists.
template <class F>
void SceneManager::AfterInSession(float duration, F action) {
  const int session = session_;
  Ref<SceneManager> self(this);
  animManager->RunAfterSomeTime(
      duration,
      [self, session, action]() {
        // `self` is tested first, because the session number is read through it.
        if (!self || self->session_ != session) return;
        action();
      },
      false);
}

// Changes of state go through here so that each leaves a log entry; one is written even when
// `next` equals the current state.
void SceneManager::SetState(SceneState next) {
  state = next;
  engine().Service<EventLog>().Record("scene_state", {{"state", SceneStateName(next)}});
}

// ---------------------------------------------------------------- start-up

void SceneManager::OnStart() {
  Scene& s = scene();
  levelManager = s.FindComponentWithTag<LevelManager>("LevelManager");
  uiManager = s.FindComponentWithTag<GUIManager>("GUIManager");
  audioManager = s.FindComponentWithTag<AudioManager>("AudioManager");
  animManager = s.FindComponentWithTag<AnimationManager>("AnimationManager");
  vcam = s.FindComponentWithTag<FollowCamera>("VCAM");
  // Must come before PreloadVfxs, which walks the effect list filled here, and before LevelManager
  // starts, because its first SetupGame uses these templates.
  LoadResources();
  PreloadVfxs();
  uiManager->SetUIState(UIState::MainMenu, false, 0.0f, 1.0f);
}

void SceneManager::LoadResources() {
  playerPrefab = ResourceLoader::LoadPrefab(PlayerPrefabPath);
  bonusWallPrefab = ResourceLoader::LoadPrefab(BonusWallPrefabPath);
  wingPrefab = ResourceLoader::LoadPrefab(WingPrefabPath);
  // Built from the template loaded just above; the instances themselves are made by SetupGame.
  wingPool = std::make_shared<PrefabPool>(scene(), wingPrefab);
  SetVfx("Confetti", ResourceLoader::LoadPrefab("Prefabs/VFX/Confetti"));
  SetVfx("Cloud", ResourceLoader::LoadPrefab("Prefabs/VFX/fly/CloudSystem"));
  SetVfx("Color", ResourceLoader::LoadPrefab("Prefabs/VFX/fly/ColorExpo"));
  SetVfx("Wind", ResourceLoader::LoadPrefab("Prefabs/VFX/fly/WindSystem"));
  SetVfx("InAir", ResourceLoader::LoadPrefab("Prefabs/VFX/fly/InAirVfx"));
  SetVfx("GainCoin", ResourceLoader::LoadPrefab("Prefabs/VFX/CollectibleVfx"));
}

// Adds an effect or replaces the one under the same key, together with its pool. `vfxs` and
// `vfxPools_` are parallel: index i means the same effect in both.
void SceneManager::SetVfx(const std::string& vfxKey, PrefabPtr prefab) {
  // `vfxs` is public and may have changed size elsewhere; this brings the pool list back to the
  // same length, with null for slots that have no pool yet.
  vfxPools_.resize(vfxs.size());
  for (std::size_t i = 0; i < vfxs.size(); ++i) {
    if (vfxs[i].first == vfxKey) {
      vfxs[i].second = std::move(prefab);
      // A new template needs a new pool, since the old one makes copies of the old template. A
      // null template gets no pool, and SpawnVfx then throws for that key.
      vfxPools_[i] = vfxs[i].second ? std::make_shared<PrefabPool>(scene(), vfxs[i].second) : nullptr;
      return;
    }
  }
  // `prefab` is moved from here, so the pool below is built from the stored copy.
  vfxs.emplace_back(vfxKey, std::move(prefab));
  vfxPools_.push_back(vfxs.back().second ? std::make_shared<PrefabPool>(scene(), vfxs.back().second) : nullptr);
}

// Each effect is built once, out of sight, so its first real use costs no loading in play.
void SceneManager::PreloadVfxs() {
  SceneObject* mainCamera = scene().FindWithTag("MainCamera");
  for (const auto& entry : vfxs) {
    // Each template is dereferenced, so a null one must not be in the list at this point. These
    // copies are made outside the pools.
    SceneObject& vfx = scene().Instantiate(*entry.second, mainCamera);
    vfx.transform().SetLocalPosition(Vec3(0.0f, 0.0f, 10.0f));
    // Zero scale is what hides the effect, as it sits in front of the camera.
    vfx.transform().SetLocalScale(Vec3(0.0f));
    scene().Destroy(vfx, 0.1f);
  }
}

// Places the effect in the world with its template's own rotation, then attaches it to `parent` if
// given. The returned object is only lent: after `duration` it goes back to the pool or is
// destroyed, so callers must not hold on to it.
SceneObject& SceneManager::SpawnVfx(const std::string& vfxKey, Vec3 pos, float duration, Transform* parent) {
  const Prefab* prefab = nullptr;
  PrefabPool* pool = nullptr;
  for (std::size_t i = 0; i < vfxs.size(); ++i) {
    if (vfxs[i].first == vfxKey) {
      prefab = vfxs[i].second.get();
      // An entry added to `vfxs` without SetVfx may have no pool; it is then instantiated and
      // destroyed directly.
      pool = i < vfxPools_.size() ? vfxPools_[i].get() : nullptr;
    }
  }
  if (prefab == nullptr) throw std::out_of_range("SceneManager::SpawnVfx: no effect under the key '" + vfxKey + "'");
  // From the effect's pool, and back to it when its time is up.
  SceneObject& vfx = pool != nullptr ? pool->Take(pos, prefab->root().rotation, nullptr)
                                     : scene().Instantiate(*prefab, pos, prefab->root().rotation, nullptr);
  if (parent != nullptr) vfx.transform().SetParent(parent, true);
  if (pool != nullptr) {
    pool->HandBack(vfx, duration);
  } else {
    scene().Destroy(vfx, duration);
  }
  return vfx;
}

// ---------------------------------------------------------------- level construction

void SceneManager::SetupGame(int level) {
  // Wings that went down with the last session's runners are made again here, not in play.
  if (wingPool) wingPool->Fill(WingPoolSize);
  // Effects without a template have a null pool and are skipped.
  for (const auto& pool : vfxPools_) {
    if (pool) pool->Fill(VfxPoolSize);
  }
  // The player comes first because later steps here use its components, such as the death limit
  // set on `movement`.
  SceneObject& p = scene().Instantiate(*playerPrefab, playerSpawnPoint, Quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
  player = p;
  if (vcam) {
    vcam->follow = p;
    vcam->lookAt = p;
  }
  movement = p.GetComponent<CharMovement>();
  movement->SetBot(false);
  animator = p.GetComponent<CharAnimator>();
  if (Animator* machine = p.GetComponent<Animator>()) animator->SetUp(*machine);
  collecter = p.GetComponent<CharCollecter>();
  collecter->SetBot(false);
  RunnerColors::Paint(p, RunnerColors::Player);
  playerRigidbody = p.GetComponent<Rigidbody>();
  uiManager->SetPlayer(p.transform());

  // The layout number completes the path. With four layouts, stored level 6 becomes ((6 - 1) % 4)
  // + 1 = 2, which loads "Prefabs/Levels/Level2".
  auto levelPrefab = ResourceLoader::LoadPrefab(LevelPrefabPath + std::to_string(level));
  SceneObject& w = scene().Instantiate(*levelPrefab, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f), nullptr);
  world = w;
  layout_ = level;

  // Only bots under the new world are gathered, so none from another level can enter the race. The
  // names are requested for exactly this count and matched by index below.
  enemies.clear();
  for (SceneObject* bot : TransformExtensions::FindObjectsWithTag(w.transform(), "Enemy")) enemies.emplace_back(bot);
  const std::vector<std::string> names =
      NameGenerator::Instance().GetRandomEnemyNames(static_cast<int>(enemies.size()));
  for (std::size_t i = 0; i < enemies.size(); ++i) {
    SceneObject& bot = *enemies[i];
    if (auto* botAnimator = bot.GetComponent<CharAnimator>()) {
      if (Animator* machine = bot.GetComponent<Animator>()) botAnimator->SetUp(*machine);
    }
    if (auto* botMovement = bot.GetComponent<CharMovement>()) botMovement->SetBot(true);
    // Unlike the player's, a bot's collecter may sit on a descendant, and the colour goes on that
    // object. The colour follows the bot's index in the list.
    if (auto* botCollecter = bot.GetComponentInChildren<CharCollecter>(true)) {
      botCollecter->SetBot(true);
      RunnerColors::Paint(botCollecter->gameObject(), RunnerColors::Bot(i));
    }
    SetFirstLabel(bot, names[i]);
  }

  // Has to run before the next line, which reads the finish line it finds.
  SetupWinStage();
  // The limit is relative to the finish line: with the line at height 10, it is -40.
  movement->SetDeathLimit(finishLine->transform().position().y - 50.0f);

  if (vcam) vcam->SnapToTargets();
  lastPlace_ = 1;
  // Negative means that no result has been shown yet; EndSession then measures play time up to its
  // own call.
  resultTime_ = -1.0;
  // The log keeps both numbers: the ever-growing stored level and the layout it maps to, such as 6
  // and 2.
  const int levelNumber = levelManager ? levelManager->currentLevel() : level;
  engine().Service<EventLog>().Record("level", {{"level", levelNumber}, {"layout", level}});
}

// Finds the finish line and builds the hidden row of multiplier walls behind it. The walls are
// children of the world, so destroying the world removes them too.
void SceneManager::SetupWinStage() {
  finishLine = nullptr;
  if (world) {
    auto found = TransformExtensions::FindObjectsWithTag(world->transform(), "FinishLine");
    if (!found.empty()) finishLine = found.front();
  }
  // Falls back to the whole scene when the level's own hierarchy has no finish line. One must
  // exist somewhere, as it is dereferenced next.
  if (!finishLine) finishLine = scene().FindWithTag("FinishLine");
  const Vec3 f = finishLine->transform().position();
  Random& random = engine().random();

  bonusWalls.clear();
  // No wall stands here; it only gives the first wall something to be compared with.
  float prev = random.Range(-30.0f, 30.0f);
  for (int i = 0; i < numBonusWalls; ++i) {
    // Successive walls stand apart sideways, so the flight path meets them one by one.
    float offset = random.Range(-30.0f, 30.0f);
    // After a wall at 12, an offset of 5 is redrawn (7 apart) while 2 is kept (exactly 10 apart).
    // The cap of 100 redraws guarantees an end, at the price of accepting the last draw whatever
    // it is.
    for (int redraw = 0; redraw < 100 && std::fabs(offset - prev) < 10.0f; ++redraw) {
      offset = random.Range(-30.0f, 30.0f);
    }
    // With the default distances the nine walls stand 60, 85 and so on up to 260 beyond the line.
    // They start 100 above it, and RevealWall brings them down.
    const Vec3 pos(f.x + offset, f.y + 100.0f,
                   f.z + endLevelFirstWallDist + endLevelWallDist * static_cast<float>(i));
    SceneObject& wall = scene().Instantiate(*bonusWallPrefab, pos, Quat(1.0f, 0.0f, 0.0f, 0.0f),
                                            world ? world.Get() : nullptr);
    wall.transform().Rotate(Vec3(-90.0f, 0.0f, 0.0f), false);
    // Multipliers start at 2: wall 0 reads "x2" and wall 8 reads "x10".
    SetFirstLabel(wall, "x" + std::to_string(i + 2));

    // Spreads the walls over the hue circle: with nine walls the first gets about 0.29 and the
    // last 1.0, which is red.
    const float hue = 0.2f + (static_cast<float>(i + 1) / static_cast<float>(numBonusWalls)) * 0.8f;
    const Color colour = Hsv{hue, 0.95f, 0.8f}.ToRgb();
    if (Transform* circle = wall.transform().Find("Circle")) {
      if (auto* renderer = circle->gameObject().GetComponent<MeshRenderer>()) renderer->SetColor("_Color", colour);
    }
    wall.SetActive(false);
    // The name is the bare multiplier, without the "x" of the label.
    wall.SetName(std::to_string(i + 2));
    bonusWalls.emplace_back(wall);
    prev = offset;
  }
}

// ---------------------------------------------------------------- play

void SceneManager::PhysicsStep() {
  // Once the bonus stage begins, the camera offset and the place are no longer updated, so this
  // step does not overwrite what RunBonusStage set.
  if (state != SceneState::InGame || isBonusStageActive_) return;
  AdjustCamera();
  const int place = GetCurProgress();
  lastPlace_ = place;
  uiManager->UpdateRacingPos(place);
}

void SceneManager::AdjustCamera() {
  const float n = static_cast<float>(collecter ? collecter->WingCount() : 0);
  // The camera rises and backs off as the stack of wings grows: 10 wings give (3, 2, -2). The
  // count is a float so that 3 wings still give 0.6.
  animManager->SetCameraOffset(Vec3(3.0f, n / 5.0f, -n / 5.0f));
}

// Bots that reached the line are off the course but still ahead of the player; bots knocked out by a
// fall or a trap are out of the race.
int SceneManager::GetCurProgress() {
  // Example: two bots have finished, the player is 40 from the line and the others are at 35, 40
  // and 60. The place is 1 + 2 + 2 = 5, since a tie counts for the bot. Distances are straight
  // lines, not measured along the course.
  const Vec3 goal = finishLine->transform().position();
  const float d = glm::distance(player->transform().position(), goal);
  int place = 1 + botsFinished_;
  for (const auto& bot : enemies) {
    if (bot && glm::distance(bot->transform().position(), goal) <= d) ++place;
  }
  return place;
}

void SceneManager::StartGame() {
  // Only a touch on the main menu starts a run; at other times the call is ignored.
  if (uiManager->guiActiveState != UIState::MainMenu) return;
  levelManager->OnLevelStart();
  SetState(SceneState::InGame);
  // EndSession measures the session's length from here.
  startTime_ = engine().time().Now();
  uiManager->SetUIState(UIState::InGame, true, 0.0f, 1.0f);
  if (animator) animator->SetAnimation(Animation::Move, -1, true);
  for (const auto& bot : enemies) {
    if (!bot) continue;
    if (auto* botAnimator = bot->GetComponent<CharAnimator>()) botAnimator->SetAnimation(Animation::Move, -1, true);
  }
}

void SceneManager::Die() {
  // Also makes the call harmless when repeated, or when it comes after a win, because either has
  // already left InGame.
  if (state != SceneState::InGame) return;
  SetState(SceneState::DeadStage);
  // Only `follow` is cleared. `lookAt` still points at the player, so the camera stops travelling
  // but keeps its target.
  if (vcam) vcam->follow = nullptr;
  if (movement) movement->StopFlyUtils();
  audioManager->Play(SoundEffect::FallDeath, 1.0f, 1.0f);
  HapticFeedback::Of(engine()).Death();
  AfterInSession(2.5f, [this]() { RequestResult(false); });
}

void SceneManager::RequestResult(bool won) {
  // Stamped when the result is requested, so the time spent on the result panel is not counted as
  // play.
  resultTime_ = engine().time().Now();
  if (won) {
    uiManager->SetUIState(UIState::SucessLevel, true, static_cast<float>(numCoins), bonusMultiplier);
  } else {
    uiManager->SetUIState(UIState::FailLevel, true, 0.0f, 1.0f);
  }
}

// Removes the bot from the race and then from the scene. Whether this is a finish or a knock-out
// depends on `finishPending_`, which SetBotFinished raises just before and which is used up here,
// so that the next bot is judged afresh.
void SceneManager::KillBot(SceneObject& bot) {
  Ref<SceneObject> target(bot);
  enemies.erase(std::remove(enemies.begin(), enemies.end(), target), enemies.end());
  if (finishPending_) {
    finishPending_ = false;
    // A player already past the line is ahead of this bot. With one bot finished earlier and the
    // player there, the bot's place is 2 + 1 = 3.
    const bool playerThere = isBonusStageActive_ || state == SceneState::WinStage;
    engine().Service<EventLog>().Record("bot_finished",
                                        {{"bot", bot.name()}, {"place", ++botsFinished_ + (playerThere ? 1 : 0)}});
  } else {
    engine().Service<EventLog>().Record("bot_knocked_out", {{"bot", bot.name()}});
  }
  // Comes last because the log entries above still read the bot's name.
  scene().Destroy(bot);
}

void SceneManager::SetBotFinished(bool isFinished) {
  // A bot at the finish is taken off the course by KillBot right after this call; that is where
  // the bot is known, so the finish is recorded there.
  if (isFinished) finishPending_ = true;
  // Stays true for the rest of the session unless reset by a call, and makes RunBonusStage skip
  // the bonus walls.
  isBotFinished = isFinished;
}

void SceneManager::GainCoin(Vec3 pos) {
  // Coins are only counted here; the player's record receives them in EndSession.
  ++numCoins;
  engine().Service<EventLog>().Record("coin", {{"amount", 1}, {"total", numCoins}});
  // At most one coin effect starts per second, however many coins are picked up; the count and the
  // display are still updated for each.
  if (!isThereCoinVfx) {
    SpawnVfx("GainCoin", pos + Vec3(0.0f, 2.0f, 0.0f), 1.0f, nullptr);
    isThereCoinVfx = true;
    AfterInSession(1.0f, [this]() { isThereCoinVfx = false; });
  }
  uiManager->AddCollectibleToUI(1, -200.0f, 1.5f, false, true, Vec3(0.0f));
}

// ---------------------------------------------------------------- finish line

void SceneManager::RunBonusStage() {
  // The player crossed the line behind the bots that finished before it: that is its place, whatever
  // the racing position showed a step ago.
  if (state == SceneState::InGame && !isBonusStageActive_) {
    lastPlace_ = 1 + botsFinished_;
    uiManager->UpdateRacingPos(lastPlace_);
  }
  // A bot got there first: the player still wins, but without the bonus walls and at a multiplier
  // of 1.
  if (isBotFinished) {
    RunWinStage(1.0f);
    return;
  }
  // The state stays InGame during the bonus flight, which is what lets RunWinStage, or Die, still
  // take effect.
  isBonusStageActive_ = true;
  engine().Service<EventLog>().Record("bonus_stage", {{"wings", collecter ? collecter->WingCount() : 0}});
  animManager->AnimateCamera(Vec3(0.0f, 13.0f, -20.0f), Vec3(0.0f, 6.0f, 0.0f), 0.5f);
  audioManager->Play(SoundEffect::FinishLine, 1.0f, 1.0f);
  for (std::size_t i = 0; i < bonusWalls.size(); ++i) {
    // Each action holds its own reference, so it does not depend on `bonusWalls`, which may be
    // cleared before the timer fires. Nine walls start to drop between 0 and 1.6 seconds from now.
    Ref<SceneObject> wall = bonusWalls[i];
    AfterInSession(static_cast<float>(i) * 0.2f, [this, wall]() { RevealWall(wall); });
  }
}

// A wall drops to just above where the player flies now; a wall or player gone meanwhile is left be.
void SceneManager::RevealWall(const Ref<SceneObject>& wall) {
  if (!wall || !player) return;
  wall->SetActive(true);
  const Vec3 from = wall->transform().position();
  // Height is read at reveal time, so later walls match a player who has sunk or climbed since.
  // Keeping x and z preserves the spacing chosen in SetupWinStage.
  const Vec3 to(from.x, player->transform().position().y + 2.0f, from.z);
  Tweens::Move(wall->transform(), to, 1.0f).SetEase(Ease::InOutBounce);
}

void SceneManager::RunWinStage(float multiplier) {
  // Only the first call in a run counts, so a second wall cannot change the multiplier.
  if (state != SceneState::InGame) return;
  bonusMultiplier = multiplier;
  SetState(SceneState::WinStage);
  engine().Service<EventLog>().Record("win", {{"multiplier", static_cast<int>(multiplier)}});
  Transform& body = player->transform();
  SpawnVfx("Confetti", body.position() + Vec3(0.0f, 2.0f, 0.0f), 3.5f, &body);
  if (SceneObject* mainCamera = scene().FindWithTag("MainCamera")) {
    body.LookAt(mainCamera->transform().position());
    // LookAt also tilts the body towards a camera above or below it; keeping only the yaw leaves
    // the winner upright.
    body.SetLocalEulerAngles(Vec3(0.0f, body.localEulerAngles().y, 0.0f));
  }
  if (animator) animator->SetAnimation(Animation::Win, -1, true);
  if (movement) movement->StopFlyUtils();
  // Nothing drives the winner any more; left alone its body would keep the run's speed and slide
  // away while it celebrates.
  if (playerRigidbody) {
    playerRigidbody->SetVelocity(Vec3(0.0f));
    playerRigidbody->SetAngularVelocity(Vec3(0.0f));
  }
  audioManager->Play(SoundEffect::Success, 1.0f, 1.0f);
  HapticFeedback::Of(engine()).Success();
  animManager->AnimateCamera(Vec3(0.0f, 7.0f, -12.0f), Vec3(0.0f, 2.0f, 0.0f), 1.5f);
  AfterInSession(3.0f, [this]() { RequestResult(true); });
}

// ---------------------------------------------------------------- closing

void SceneManager::EndSession() { EndSession(1.0f); }

// Copies what the report needs, resets the session, credits the coins and clears the scene. It
// does not build the next level; LevelManager does that afterwards.
void SceneManager::EndSession(float creditFactor) {
  // Read before SetState below replaces the state that tells a win from a loss.
  const bool won = state == SceneState::WinStage;
  const float multiplier = bonusMultiplier;
  const int coins = numCoins;
  isBotFinished = false;
  botsFinished_ = 0;
  finishPending_ = false;
  // Cleared here because the timer that would do it belongs to this session and will no longer
  // act.
  isThereCoinVfx = false;
  SetState(SceneState::MainMenu);
  isBonusStageActive_ = false;

  const bool rewarded = creditFactor > 1.0f;
  // 7 coins at multiplier 3 with factor 2 give 42; with factor 1.5 they give 31.5, cut to 31.
  // Values below 1 count as 1, so a failed run still pays its coins.
  const int credited =
      static_cast<int>(std::max(1.0f, bonusMultiplier) * static_cast<float>(numCoins) * std::max(1.0f, creditFactor));
  // The credit and the level-up and win or loss count that level progression writes next are one
  // result: a crash between them must not pay the coins without the level, or the level without them.
  PlayerPreferences& record = PlayerPreferences::Instance();
  record.BeginSessionResult();
  levelManager->GainCoins(credited);
  numCoins = 0;
  bonusMultiplier = 1.0f;

  if (world) scene().Destroy(*world);
  world = nullptr;
  bonusWalls.clear();
  enemies.clear();
  finishLine = nullptr;
  if (player) scene().Destroy(*player);
  player = nullptr;
  animManager->Reset();
  // From here on, delayed steps still waiting from this session do nothing when they fire.
  ++session_;

  // Both events say the result is stored, so they wait for its commit; they still come before the
  // outcome's own event, which level progression records after the commit.
  const double seconds = resultTime_ >= 0.0 ? resultTime_ - startTime_ : engine().time().Now() - startTime_;
  // The callback captures copies and the engine rather than `this`, because the members are reset
  // above or overwritten by the next SetupGame. The balance is read after GainCoins has been
  // called.
  Engine& eng = engine();
  record.AfterSessionResult([&eng, won, rewarded, multiplier, coins, credited, seconds, balance = record.coins(),
                             level = levelManager->currentLevel(), layout = layout_, place = lastPlace_]() {
    EventLog& log = eng.Service<EventLog>();
    log.Record("coins_credited", {{"coins", coins},
                                  {"multiplier", static_cast<int>(multiplier)},
                                  {"credited", credited},
                                  {"balance", balance},
                                  {"rewarded", rewarded}});
    log.Record("session_end", {{"level", level},
                               {"layout", layout},
                               {"result", won ? "won" : "failed"},
                               {"multiplier", static_cast<int>(multiplier)},
                               {"coins", coins},
                               {"credited", credited},
                               {"rewarded", rewarded},
                               {"place", place},
                               {"seconds", seconds}});
  });
}

}  // namespace ff

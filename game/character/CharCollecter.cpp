// The runner's pickups and its two wing stacks.
#include "game/character/CharCollecter.h"

#include <cstdlib>
#include <stdexcept>

#include "game/character/CharMovement.h"
#include "game/character/Weapon.h"
#include "game/flow/SceneManager.h"
#include "game/services/AnimationManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventLog.h"
#include "game/services/HapticFeedback.h"
#include "game/services/SoundEffect.h"
#include "game/services/TransformExtensions.h"
#include "game/ui/GUIManager.h"
#include "platform/core/Engine.h"
#include "platform/core/PrefabPool.h"
#include "platform/core/Prefab.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/core/ComponentCast.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tweens.h"

namespace ff {

namespace {

// Every occurrence of `word` taken out, then what is left read as a whole decimal integer.
int GateNumber(std::string name, const std::string& word) {
  for (std::size_t at = name.find(word); at != std::string::npos; at = name.find(word)) name.erase(at, word.size());
  char* end = nullptr;
  const long k = std::strtol(name.c_str(), &end, 10);
  if (name.empty() || end == nullptr || *end != '\0') {
    throw std::invalid_argument("gate name without a whole number after \"" + word + "\": \"" + name + "\"");
  }
  return static_cast<int>(k);
}

float WallMultiplier(const std::string& name) {
  char* end = nullptr;
  const float m = std::strtof(name.c_str(), &end);
  if (name.empty() || end == nullptr || *end != '\0') {
    throw std::invalid_argument("bonus wall name is not a number: \"" + name + "\"");
  }
  return m;
}

}  // namespace

void CharCollecter::SetBot(bool bot) { isBot = bot; }

void CharCollecter::OnStart() {
  Scene& s = scene();
  animManager = s.FindComponentWithTag<AnimationManager>("AnimationManager");
  audioManager = s.FindComponentWithTag<AudioManager>("AudioManager");
  sceneManager = s.FindComponentWithTag<SceneManager>("SceneManager");
  guiManager = s.FindComponentWithTag<GUIManager>("GUIManager");
  const Transform& root = transform();
  leftStick = TransformExtensions::FirstWithTag(root, "LeftStick");
  rightStick = TransformExtensions::FirstWithTag(root, "RightStick");
  leftStickPoint = TransformExtensions::FirstWithTag(root, "LeftStickPoint");
  rightStickPoint = TransformExtensions::FirstWithTag(root, "RightStickPoint");
  // The wings a runner carries come and go all race long: their lists get their room now.
  wings.reserve(WingRoom);
  for (SceneObject* stick : {leftStick.Get(), rightStick.Get()}) {
    if (stick != nullptr) stick->transform().ReserveChildren(WingRoom);
  }
  MeshRenderer* r = gameObject().GetComponentInChildren<MeshRenderer>(true);
  playerMaterial = r;
  if (r != nullptr) {
    r->material();  // the flashes must recolour this runner only
    prevCol = r->GetColor();
  }
}

std::string CharCollecter::RunnerName() const {
  // A bot's collector sits on a child of the bot's root; the root carries the bot's name.
  if (isBot && transform().parent() != nullptr) return transform().parent()->gameObject().name();
  return gameObject().name();
}

void CharCollecter::RecordWings(int delta) {
  engine().Service<EventLog>().Record(
      "wings", {{"count", WingCount()}, {"delta", delta}, {"runner", RunnerName()}});
}

void CharCollecter::OnTriggerEnter(Collider& other) {
  SceneObject& o = other.gameObject();
  // Two colliders of one gate, or leaving and re-entering it, must act only once.
  if (activeTriggerObject == &o) return;
  HandleTrigger(o);
  activeTriggerObject = o;
}

void CharCollecter::HandleTrigger(SceneObject& o) {
  if (o.CompareTag("Coin")) {
    if (!isBot && sceneManager) sceneManager->GainCoin(o.transform().position());
    scene().Destroy(o);
  } else if (o.CompareTag("Wing")) {
    const Vec3 pos = o.transform().position();
    if (CollectWeapon(o, false) && !isBot) {
      if (guiManager) guiManager->AddFloatingText(1.0f, 1.0f, pos);
      if (audioManager) audioManager->PlayWingCollectedAudio(1.0f);
      HapticFeedback::Of(engine()).WingPickup();
    }
  } else if (o.CompareTag("Multiplier")) {
    ColorFlash(1.0f, 1);
    ApplyGate(o.name());
  } else if (o.CompareTag("SpeedBooster")) {
    ColorFlash(0.25f, 3);
    if (!isBot && audioManager) audioManager->Play(SoundEffect::SpeedBoost, 1.0f, 1.0f);
    if (!isBot) HapticFeedback::Of(engine()).Booster();
    StartBoost();
  } else if (o.CompareTag("FinishLine")) {
    if (!sceneManager) return;
    if (isBot) {
      sceneManager->SetBotFinished(true);
      sceneManager->KillBot(BotRoot());
    } else {
      sceneManager->RunBonusStage();
    }
  } else if (o.CompareTag("BonusWall")) {
    const float multiplier = WallMultiplier(o.name());
    if (sceneManager) sceneManager->RunWinStage(multiplier);
    if (animManager) animManager->AnimateScale(o, Vec3(0.0f), 0.3f);
  }
}

void CharCollecter::ApplyGate(const std::string& name) {
  if (name.find("Multiplier") != std::string::npos) {
    IncreaseWings(static_cast<float>(GateNumber(name, "Multiplier")), true);
  } else if (name.find("Adder") != std::string::npos) {
    IncreaseWings(static_cast<float>(GateNumber(name, "Adder")), false);
  }
}

CharMovement* CharCollecter::BoostTarget() const {
  return isBot ? gameObject().GetComponentInParent<CharMovement>() : gameObject().GetComponent<CharMovement>();
}

void CharCollecter::StartBoost() {
  CharMovement* movement = BoostTarget();
  if (movement == nullptr) return;
  movement->SetSpeedBoosted(true);
  engine().Service<EventLog>().Record("booster", {{"runner", RunnerName()}, {"on", true}});
  if (!animManager) return;
  // The runner may be knocked out or the session closed before the boost runs out.
  Ref<CharMovement> target = movement;
  Ref<CharCollecter> self = this;
  animManager->RunAfterSomeTime(BoostDuration, [target, self]() {
    if (!target) return;
    target->SetSpeedBoosted(false);
    if (self) self->engine().Service<EventLog>().Record("booster", {{"runner", self->RunnerName()}, {"on", false}});
  });
}

SceneObject& CharCollecter::BotRoot() const {
  Transform* parent = transform().parent();
  return parent != nullptr ? parent->gameObject() : gameObject();
}

void CharCollecter::OnCollisionEnter(const Collision& collision) {
  SceneObject& o = collision.gameObject();
  if (o.CompareTag("Trap") && activeCollisionObject != &o && sceneManager) {
    if (isBot) {
      sceneManager->KillBot(BotRoot());
    } else {
      // Only the death that the session takes counts: a trap and the fall in one step die once.
      const bool dies = sceneManager->state == SceneState::InGame;
      if (dies) engine().Service<EventLog>().Record("death", {{"runner", gameObject().name()}, {"cause", "trap"}});
      sceneManager->Die();
      // After the death: it ends the flight's own camera shake, which would end this one too.
      if (dies) ShowTrapHit();
    }
  }
  activeCollisionObject = o;
}

void CharCollecter::ColorFlash(float leg, int loops) { Flash(FlashColor, leg, leg, loops); }

void CharCollecter::ShowTrapHit() {
  // A trap's hit must be seen: the runner flashes red, is thrown back and the camera jolts.
  trapHitAt = engine().time().Now();
  Flash(TrapHitColor, 0.06f, 0.5f, 1);
  if (!animManager) return;
  animManager->StartShakeCam(TrapShake);
  Ref<AnimationManager> anim = animManager;
  animManager->RunAfterSomeTime(TrapShakeSeconds, [anim]() {
    if (anim) anim->StopShakeCam();
  });
}

void CharCollecter::Flash(const Color& to, float out, float back, int loops) {
  // Each runner flashes on its own: a new flash cuts short only this runner's running one, and every
  // flash ends on the runner's own colour, so no runner is left at the flash colour by another.
  colorFlash.Kill();
  MeshRenderer* r = playerMaterial.Get();
  if (r == nullptr) return;
  Ref<MeshRenderer> ref = r;
  auto get = [ref]() { return ref ? ref->GetColor() : Color::White(); };
  auto set = [ref](const Color& v) {
    if (ref) ref->SetColor(v);
  };
  Sequence seq = Tweens::NewSequence();
  seq.Append(Tweens::To<Color>(r, get, set, to, out));
  seq.Append(Tweens::To<Color>(r, get, set, prevCol, back));
  seq.SetLoops(loops, LoopType::Restart);
  seq.SetId(ColorAnimId);
  colorFlash = seq;
}

bool CharCollecter::CollectWeapon(SceneObject& wingObject, bool isInstant) {
  // Asked on every wing a runner touches: a component search by type identity, not by name compares.
  Weapon* wing = ComponentCast<Weapon>::In(wingObject);
  if (wing == nullptr || wing->GetState() != WeaponState::LANDED || !leftStick) return false;
  isLastWingLeft = !isLastWingLeft;
  wings.emplace_back(wing);
  const int n = WingCount();
  SceneObject* stick = isLastWingLeft ? rightStick.Get() : leftStick.Get();
  SceneObject* point = isLastWingLeft ? rightStickPoint.Get() : leftStickPoint.Get();
  if (stick == nullptr || point == nullptr) {
    throw std::logic_error("runner \"" + RunnerName() + "\" lacks a stick or stick point");
  }
  const Transform& pt = point->transform();
  const Vec3 place = pt.localPosition() + Vec3(-static_cast<float>(n) / WingSpacing, 0.0f, 0.0f);
  const float flight = isInstant ? 0.0f : engine().random().Range(0.6f, 0.8f);
  wing->FlyTo(*stick, place, 4.0f, 4.0f, true, pt.localScale(), pt.localEulerAngles(), flight);
  RecordWings(1);
  return true;
}

void CharCollecter::IncreaseWings(float amount, bool isMultiply) {
  if (wings.empty()) return;
  const int before = WingCount();
  if (isMultiply) amount = (amount - 1.0f) * static_cast<float>(before);
  const int k = static_cast<int>(amount);
  engine().Service<EventLog>().Record(
      "gate", {{"runner", RunnerName()}, {"before", before}, {"after", before + k}, {"added", k}});
  if (!isBot && guiManager) guiManager->AddFloatingText(static_cast<float>(k), 1.0f, transform().position());
  if (animManager) {
    Ref<CharCollecter> self = this;
    for (int i = 0; i < k; ++i) {
      // The runner can be gone when this runs (knocked out, or the session closed): then nothing.
      animManager->RunAfterSomeTime(static_cast<float>(i) * WingAddInterval, [self]() {
        if (self) self->AddOneWing();
      });
    }
  }
  if (!isBot && audioManager) audioManager->Play(SoundEffect::Multiplier, 1.0f, 1.0f);
  if (!isBot) HapticFeedback::Of(engine()).Gate();
}

void CharCollecter::AddOneWing() {
  if (!sceneManager || !sceneManager->wingPrefab) return;
  SceneObject* point = isLastWingLeft ? rightStickPoint.Get() : leftStickPoint.Get();
  if (point == nullptr) return;
  if (!isBot && audioManager) audioManager->PlayWingCollectedAudio(1.0f);
  // With every wing shed in flight there is no last wing to copy; the stick point's own turn is
  // what a placed wing would have had.
  Quat rot = point->transform().rotation();
  for (auto it = wings.rbegin(); it != wings.rend(); ++it) {
    if (*it) {
      rot = (*it)->transform().rotation();
      break;
    }
  }
  SceneObject& created = sceneManager->wingPool
                             ? sceneManager->wingPool->Take(point->transform().position(), rot)
                             : scene().Instantiate(*sceneManager->wingPrefab, point->transform().position(), rot);
  Weapon* wing = created.GetComponent<Weapon>();
  if (wing == nullptr) {
    throw std::logic_error("the wing template \"" + sceneManager->wingPrefab->path() + "\" has no Weapon");
  }
  wing->Init();
  CollectWeapon(created, true);
}

bool CharCollecter::ReleaseWing() {
  if (wings.empty()) return false;
  isLastWingLeft = !isLastWingLeft;
  Ref<Weapon> last = wings.back();
  wings.pop_back();
  // A wing can have been destroyed on its stick by someone else; the place is still freed.
  if (Weapon* wing = last.Get()) {
    PrefabPool* pool = sceneManager ? sceneManager->wingPool.get() : nullptr;
    if (isBot) {
      if (pool != nullptr) {
        pool->HandBack(wing->gameObject());
      } else {
        scene().Destroy(wing->gameObject());
      }
    } else {
      wing->Release(pool);
    }
  }
  RecordWings(-1);
  return true;
}

}  // namespace ff

// How a runner touches the course: coins, wing items, gates, boosters, traps, the finish line and
// the bonus walls; and the runner's two wing stacks, filled alternately and emptied newest first.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace ff {

class AnimationManager;
class AudioManager;
class CharMovement;
class GUIManager;
class MeshRenderer;
class SceneManager;
class SceneObject;
class Weapon;

class CharCollecter : public Cloneable<CharCollecter> {
 public:
  CharCollecter() = default;
  // A copy is a fresh collector: its stacks and peers belong to the runner it lands on.
  CharCollecter(const CharCollecter& o) : Cloneable(o), isBot(o.isBot) {}

  // Puts a resting wing on the next stick place; false when it cannot be taken.
  bool CollectWeapon(SceneObject& wingObject, bool isInstant = false);
  // A gate's wings, added one every WingAddInterval seconds.
  void IncreaseWings(float amount, bool isMultiply);
  // Removes the newest wing; false when there is none.
  bool ReleaseWing();
  void SetBot(bool isBot);

  int WingCount() const { return static_cast<int>(wings.size()); }
  // Wings a runner's lists have room for from the start (more still fit, at the cost of growing).
  static constexpr std::size_t WingRoom = 256;

  Ref<AnimationManager> animManager;
  Ref<AudioManager> audioManager;
  Ref<SceneManager> sceneManager;
  Ref<GUIManager> guiManager;
  Ref<SceneObject> activeCollisionObject;
  Ref<SceneObject> activeTriggerObject;
  Color prevCol = Color::White();
  Ref<MeshRenderer> playerMaterial;  // the renderer whose own material instance the flashes act on
  Ref<SceneObject> leftStick;
  Ref<SceneObject> rightStick;
  Ref<SceneObject> leftStickPoint;
  Ref<SceneObject> rightStickPoint;
  bool isLastWingLeft = false;
  std::vector<Ref<Weapon>> wings;  // oldest first
  bool isBot = false;
  // When a trap hit this runner (game time), for its knock-back pose; negative until one does.
  double trapHitAt = -1.0;

  static constexpr float WingSpacing = 3.5f;  // the n-th wing sits n / WingSpacing along the stick
  static constexpr float WingAddInterval = 0.02f;
  static constexpr float BoostDuration = 1.75f;
  static constexpr const char* ColorAnimId = "ColorAnim";
  // Whether this runner's colour flash is running (it passes through a pale warm white on purpose).
  bool IsFlashing() const { return colorFlash.IsActive(); }
  static constexpr Color FlashColor{1.0f, 0.87f, 0.67f, 1.0f};
  static constexpr Color TrapHitColor{1.0f, 0.15f, 0.1f, 1.0f};
  static constexpr float TrapShake = 2.5f;  // the camera noise's gain while a trap's hit jolts it
  static constexpr float TrapShakeSeconds = 0.45f;

 protected:
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(const Collision& collision) override;

 private:
  void HandleTrigger(SceneObject& o);
  void ApplyGate(const std::string& name);
  void AddOneWing();
  void ColorFlash(float leg, int loops);
  void Flash(const Color& to, float out, float back, int loops);
  void ShowTrapHit();
  void StartBoost();
  CharMovement* BoostTarget() const;
  SceneObject& BotRoot() const;
  std::string RunnerName() const;

  Tween colorFlash;  // this runner's colour flash while it runs
  void RecordWings(int delta);
};

}  // namespace ff

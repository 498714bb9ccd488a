// The coin counter (background, icon, count label) onto which collected coins fly as small icons
// while the count runs up, and its floating +N label that rises beside the player when wings are
// collected. The count label's text is the displayed count itself: every addition reads it back, so
// only this class writes it, always as plain digits.
#pragma once

#include <memory>
#include <optional>

#include "platform/math/Vector.h"

namespace ff {

class GUIManager;
class PrefabPool;
class SceneObject;

class CollectibleSection {
 public:
  static constexpr const char* FloatIntroId = "FloatIntro";
  static constexpr const char* FloatOutroId = "FloatOutro";

  // Icons in flight at once that need no new object: a few coins' worth.
  static constexpr int IconPoolSize = 48;

  explicit CollectibleSection(GUIManager& gui);
  ~CollectibleSection();
  CollectibleSection(const CollectibleSection&) = delete;
  CollectibleSection& operator=(const CollectibleSection&) = delete;

  void Init();
  void Kill();
  void ResetCoinNumerator(int amount);
  void CollectibleUpdatedAnim();
  // Flies min(amountToAdd, 20) icons and counts up by amountToAdd; or, given `countTo`, up to that
  // figure (never down: a label already past it stays).
  void AddCollectibleToUI(int amountToAdd, float iconSpreadFactor, float animSpeedMultiplier, bool centerPlayer,
                          Vec3 fromPosition, std::optional<int> countTo = std::nullopt);
  void AddFloatingText(float amountToAdd, float textAnimDuration, Vec3 textStartPos);
  void FloatingTextComplete();

  // The flying icons' pool, made from the counter's icon once the interface has been created (its
  // sprite loaded): until then icons are copied from it one by one.
  void MakeIconPool();
  // A flown icon goes back to the icons' pool.
  void HandBackIcon(SceneObject& icon);

  // The count the label shows once its running count-up has ended.
  int countTarget() const { return countTarget_; }

 private:
  SceneObject& FloatingLabel() const;
  // A copy of the counter's icon as it looks now, at `position` under the counter.
  SceneObject& FlyingIcon(Vec3 position);
  void PlayCoinSound() const;

  GUIManager& gui_;
  int countTarget_ = 0;
  std::unique_ptr<PrefabPool> icons_;
};

}  // namespace ff

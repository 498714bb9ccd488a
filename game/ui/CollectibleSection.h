// The coin counter (background, icon, count label) onto which collected coins fly as small icons
// while the count runs up, and its floating +N label that rises beside the player when wings are
// collected. The count label's text is the displayed count itself: every addition reads it back, so
// only this class writes it, always as plain digits.
#pragma once

#include <optional>

#include "platform/math/Vector.h"

namespace ff {

class GUIManager;
class SceneObject;

class CollectibleSection {
 public:
  static constexpr const char* FloatIntroId = "FloatIntro";
  static constexpr const char* FloatOutroId = "FloatOutro";

  explicit CollectibleSection(GUIManager& gui) : gui_(gui) {}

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

  // The count the label shows once its running count-up has ended.
  int countTarget() const { return countTarget_; }

 private:
  SceneObject& FloatingLabel() const;
  void PlayCoinSound() const;

  GUIManager& gui_;
  int countTarget_ = 0;
};

}  // namespace ff

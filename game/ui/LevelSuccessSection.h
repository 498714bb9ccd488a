// The success screen: titles, the bonus multiplier, the earned coins counting up and flying into the
// coin counter, and the two buttons (the rewarded one grows in at once and pulses, the normal one
// grows in after a delay).
#pragma once

namespace ff {

class GUIManager;

class LevelSuccessSection {
 public:
  explicit LevelSuccessSection(GUIManager& gui) : gui_(gui) {}

  void Init(float levelCoinCollectedAmount, float gainedMultiplier);
  void Kill();

 private:
  GUIManager& gui_;
};

}  // namespace ff

// The fail screen: a title, the sad face and the two buttons, timed like the success screen without
// the coins. Closing fades the sad face out; opening brings it back to the look the scene gave it.
#pragma once

namespace ff {

class GUIManager;

class LevelFailedSection {
 public:
  // Takes the scene's alpha of the sad face.
  explicit LevelFailedSection(GUIManager& gui);

  void Init();
  void Kill();

 private:
  GUIManager& gui_;
  float sadFaceAlpha_ = 1.0f;
};

}  // namespace ff

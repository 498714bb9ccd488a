// The fail screen: a title and the two buttons, timed like the success screen without the coins.
#pragma once

namespace ff {

class GUIManager;

class LevelFailedSection {
 public:
  explicit LevelFailedSection(GUIManager& gui) : gui_(gui) {}

  void Init();
  void Kill();

 private:
  GUIManager& gui_;
};

}  // namespace ff

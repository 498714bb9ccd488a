// The fail screen: a title and the two buttons, timed like the success screen without the coins.
#pragma once

namespace ff {

class GUIManagerFull;

class LevelFailedSection {
 public:
  explicit LevelFailedSection(GUIManagerFull& gui) : gui_(gui) {}

  void Init();
  void Kill();

 private:
  GUIManagerFull& gui_;
};

}  // namespace ff

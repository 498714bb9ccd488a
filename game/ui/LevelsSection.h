// The level map of the main menu: five boxes for the block of five levels holding the current one,
// completed boxes shrunk, the current one pulsing, key markers on upcoming even boxes, the boss skull
// on the fifth, a progress slider with a chest, and a turning shine. Its full appearance is what makes
// the menu ready for the touch that starts play.
#pragma once

namespace ff {

class GUIManager;

class LevelsSection {
 public:
  explicit LevelsSection(GUIManager& gui) : gui_(gui) {}

  void Init();
  void Kill();

  // Box i (1 … 5) of the map at `level`: its number, and whether it is the current box.
  static int BlockBase(int level) { return 5 * ((level - 1) / 5); }
  static int CurrentBox(int level) { return level % 5 == 0 ? 5 : level % 5; }
  static bool IsKeyBox(int box, int currentBox);

 private:
  GUIManager& gui_;
};

}  // namespace ff

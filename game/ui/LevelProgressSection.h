// The in-game progress section: during a race, the player's place as a large ordinal ("1st") whose
// label pops whenever the place changes.
#pragma once

#include <string>

namespace ff {

class GUIManager;

class LevelProgressSection {
 public:
  // Made while the interface is built, after the section's object is found.
  explicit LevelProgressSection(GUIManager& gui);

  void Init();
  void Kill();
  void UpdateRacingPos(int playerPos);

  // "<size=55>2</size><size=9> </size>nd": the number large, a thin space, the suffix.
  static std::string PlaceText(int playerPos);

 private:
  GUIManager& gui_;
};

}  // namespace ff

// The controls tutorial of the main menu: a finger sliding sideways over an arrow, under its title
// and inside its area frame. Closing fades every part out; opening brings the title, the frame and
// the infinity mark back to the look the scene gave them, so the second menu shows what the first did.
#pragma once

#include <array>

namespace ff {

class GUIManager;

class ControllerSection {
 public:
  static constexpr const char* FingerMoveId = "fingerObjMove";

  // Takes the scene's alphas of the parts that opening restores.
  explicit ControllerSection(GUIManager& gui);

  void Init();
  void Kill();

 private:
  static constexpr std::array<const char*, 3> Restored{"Text", "Area", "Infinity"};

  GUIManager& gui_;
  std::array<float, Restored.size()> sceneAlpha_{};
};

}  // namespace ff

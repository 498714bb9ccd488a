// The controls tutorial of the main menu: a finger sliding sideways over an arrow.
#pragma once

namespace ff {

class GUIManager;

class ControllerSection {
 public:
  static constexpr const char* FingerMoveId = "fingerObjMove";

  explicit ControllerSection(GUIManager& gui) : gui_(gui) {}

  void Init();
  void Kill();

 private:
  GUIManager& gui_;
};

}  // namespace ff

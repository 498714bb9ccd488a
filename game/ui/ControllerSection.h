// The controls tutorial of the main menu: a finger sliding sideways over an arrow.
#pragma once

namespace ff {

class GUIManagerFull;

class ControllerSection {
 public:
  static constexpr const char* FingerMoveId = "fingerObjMove";

  explicit ControllerSection(GUIManagerFull& gui) : gui_(gui) {}

  void Init();
  void Kill();

 private:
  GUIManagerFull& gui_;
};

}  // namespace ff

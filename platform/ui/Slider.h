// A display slider: a value between minValue and maxValue shown by a fill element, the child at
// `fillPath`, whose right anchor follows the value (its left anchor stays where the author put it).
// It takes no pointer input: the game's sliders only show progress.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

namespace ff {

class Slider : public Cloneable<Slider, Component> {
 public:
  float minValue = 0.0f;
  float maxValue = 1.0f;
  bool wholeNumbers = false;
  std::string fillPath = "Fill";

  float value() const { return value_; }
  // Clamped to the range, rounded when wholeNumbers.
  void SetValue(float v);
  // 0 to 1 across the range; 0 when the range is empty.
  float normalizedValue() const;

  // Layout: moves the fill's anchor (called before the slider's children are laid out).
  void ApplyToFill() const;

 private:
  float value_ = 0.0f;
};

}  // namespace ff

// Small helpers the screens share: finding a section's named children, fading whatever graphic an
// element carries, and writing numbers the way the labels show them.
#pragma once

#include <string>
#include <string_view>

#include "platform/tween/Tween.h"

namespace ff {

class SceneObject;
class Text;
class Image;

class UiElements {
 public:
  // The direct child `name` of `parent`; a missing one is a broken scene and stops the program with
  // a message that names both, because every screen relies on its children being there.
  static SceneObject& Child(SceneObject& parent, std::string_view name);
  static Text& TextOf(SceneObject& element);
  static Image& ImageOf(SceneObject& element);
  // The first text label in the element or its descendants, inactive ones included.
  static Text& LabelIn(SceneObject& element);

  // Fades the element's image, or its text label when it has no image.
  static Tween Fade(SceneObject& element, float alpha, float duration);
  // The alpha of the graphic that Fade fades.
  static float Alpha(SceneObject& element);

  // A number as the labels write it: whole values without a decimal part, others with up to seven
  // significant digits ("7", "2.5").
  static std::string GeneralNumber(double value);
  // The label's text as an integer; std::invalid_argument when it is none (the count label must only
  // ever hold plain digits).
  static int ParseInt(std::string_view text);
  // a + b, held at the ends of the int range instead of wrapping round.
  static int SaturatingAdd(int a, int b);
};

}  // namespace ff

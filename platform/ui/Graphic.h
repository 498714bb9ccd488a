// What images and text labels share: a colour (its alpha is what the interface fades) and whether
// the element takes part in pointer hit tests.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"

namespace ff {

class Graphic : public Component {
 public:
  Color color = Color::White();
  // A raycast target catches the pointer whether or not it is visible (alpha plays no part), so a
  // panel above a button blocks it until the panel is deactivated.
  bool raycastTarget = true;

 protected:
  Graphic() = default;
  Graphic(const Graphic&) = default;
};

}  // namespace ff

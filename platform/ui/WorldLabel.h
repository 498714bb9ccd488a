// A text label in the 3D world (a racer's name, a wall's or gate's number). The text lies in the
// object's local x-y plane, x to the right and y up, and reads correctly when seen from the object's
// back (looking along its +z); the alignment point sits on the object's origin, so the default
// MiddleCenter centres the text on the object. fontSize is the em height in world units, before the
// object's scale.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/ui/RichText.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextLayout.h"

namespace ff {

class WorldLabel : public Cloneable<WorldLabel, Component> {
 public:
  std::string text;
  Color color = Color::White();
  float fontSize = 1.0f;
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool richText = true;
  // A label that faces the camera: drawn flat on the screen at its origin's projection, as large as
  // fontSize there but at most `maxScreenHeight` of the screen's height (0: no limit), fading out
  // between `fadeFrom` and `fadeTo` world units from the camera (equal: no fade), and kept apart from
  // the other camera-facing labels and inside the screen.
  bool facesCamera = false;
  float maxScreenHeight = 0.0f;
  float fadeFrom = 0.0f, fadeTo = 0.0f;

  // The share of its colour's alpha left at `distance` from the camera: 1 before fadeFrom, 0 past fadeTo.
  float FadeAt(float distance) const;

  std::vector<RichText::Run> Runs() const;
  // Glyphs in the label's plane, in its local units.
  TextLayout Layout() const;
  // Corners of the text's extent in world space: lower-left, upper-left, upper-right, lower-right.
  std::array<Vec3, 4> WorldCorners() const;
};

}  // namespace ff

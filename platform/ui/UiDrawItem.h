// One entry of the interface's draw list: an image or a text label with the map from its own units
// to screen pixels, in drawing order (later entries on top). The renderer reads the rest from the
// component; entries are valid until the next layout.
#pragma once

#include "platform/math/Rect.h"
#include "platform/ui/Affine2D.h"

namespace ff {

class Image;
class Text;

struct UiDrawItem {
  const Image* image = nullptr;  // exactly one of the two is set
  const Text* text = nullptr;
  Rect rect;          // the element's rectangle in its own units
  Affine2D toScreen;  // own units to pixels
};

}  // namespace ff

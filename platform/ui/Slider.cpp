// Slider value and its fill.
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/math/Mathf.h"
#include "platform/ui/RectTransform.h"

namespace ff {

// Holds a value inside its range and turns it into the right anchor of the fill child. Setting the
// value moves nothing by itself; ApplyToFill carries it over.
void Slider::SetValue(float v) {
  const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = Mathf::Clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  value_ = v;
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0.0f;
  // A reversed range works too: from 10 down to 0, value 2 gives -8 / -10 = 0.8.
  return Mathf::Clamp01((value_ - minValue) / (maxValue - minValue));
}

void Slider::ApplyToFill() const {
  Transform* fill = fillPath.empty() ? nullptr : transform().Find(fillPath);
  if (fill == nullptr) return;
  if (RectTransform* rt = fill->gameObject().GetComponent<RectTransform>()) rt->anchorMax.x = normalizedValue();
}

}  // namespace ff

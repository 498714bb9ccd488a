// The easing curves a tween can follow. Every curve maps 0 to 0 and 1 to 1; back and elastic overshoot
// in between. OutQuad is the default because most interface motion should settle, not snap.
#pragma once

namespace ff {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// The eased progress for a linear progress t in [0, 1] (t outside is clamped).
float EaseValue(Ease ease, float t);

}  // namespace ff

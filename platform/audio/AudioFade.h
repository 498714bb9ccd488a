// Volume fades of audio sources, as tweens of the tweening library: the source is the tween's
// target, so a fade ends silently when its source is destroyed and can be killed or completed by
// source like any other tween.
#pragma once

#include "platform/tween/Tween.h"

namespace ff {

class AudioSource;

class AudioFade {
 public:
  // From the source's volume when the fade starts to `to` over `duration` seconds of game time, with
  // the library's default ease. Chain settings and OnComplete on the returned handle.
  static Tween Fade(AudioSource& source, float to, float duration);
  // Ends every fade of `source` where it is, without running completions; returns how many.
  static int Kill(AudioSource& source);
};

}  // namespace ff

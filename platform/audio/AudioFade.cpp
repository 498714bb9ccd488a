// Fades through the generic float tween.
#include "platform/audio/AudioFade.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/tween/TweenManager.h"

namespace ff {

Tween AudioFade::Fade(AudioSource& source, float to, float duration) {
  // The tween manager does not call a destroyed target's accessors; the raw pointer is safe there.
  AudioSource* s = &source;
  return source.engine().Service<TweenManager>().To(
      s, TweenKind::Float, [s] { return TweenValue::Of(s->volume()); },
      [s](const TweenValue& v) { s->SetVolume(v.As<float>()); }, TweenValue::Of(to), duration);
}

int AudioFade::Kill(AudioSource& source) { return source.engine().Service<TweenManager>().Kill(source); }

}  // namespace ff

// What audio sources talk to: a backend that plays voices. A voice is one playing instance of a clip
// with its own volume, pitch and looping; its id stops naming it once it has ended or was stopped,
// so a source never has to be told that its sound finished.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"

namespace ff {

class Mixer {
 public:
  // Index in the low half, generation in the high half; 0 is never a voice.
  using VoiceId = std::uint64_t;

  struct VoiceSettings {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
  };

  virtual ~Mixer() = default;

  // Starts `clip` from its beginning. Returns 0 when nothing could be started (an empty clip).
  virtual VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) = 0;
  virtual void Stop(VoiceId voice) = 0;
  virtual bool IsPlaying(VoiceId voice) const = 0;
  virtual void SetVolume(VoiceId voice, float volume) = 0;
  virtual void SetPitch(VoiceId voice, float pitch) = 0;
  virtual void SetLoop(VoiceId voice, bool loop) = 0;
  // Once per frame with the unscaled frame time: sound runs in real time, not game time.
  virtual void Advance(float realDelta) = 0;
};

}  // namespace ff

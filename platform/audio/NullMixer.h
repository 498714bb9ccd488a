// The mixer without a device: it plays nothing but keeps each voice's place in its clip, advancing it
// by real time times pitch, so a voice ends exactly when the real one would. Tests read its voices.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/audio/Mixer.h"

namespace ff {

class NullMixer final : public Mixer {
 public:
  struct Voice {
    std::shared_ptr<const AudioClip> clip;
    VoiceSettings settings;
    double position = 0.0;  // seconds into the clip
    long long started = 0;  // start order
  };

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Advance(float realDelta) override;

  // The voice while it plays, else null.
  const Voice* Find(VoiceId voice) const;
  // Every playing voice, oldest first.
  std::vector<const Voice*> Playing() const;

 private:
  struct Slot {
    Voice voice;
    std::uint32_t generation = 1;
    bool live = false;
  };
  Voice* Resolve(VoiceId id);

  std::vector<Slot> slots_;
  long long nextStart_ = 0;
};

}  // namespace ff

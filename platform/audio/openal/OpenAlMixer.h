// The mixer that plays for real through OpenAL: one AL buffer per clip (made on first play, kept while
// the mixer lives) and a pool of AL sources reused as voices end. On a machine without a sound card it
// runs on openal-soft's null driver (ALSOFT_DRIVERS=null).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/audio/Mixer.h"

namespace ff {

class OpenAlMixer final : public Mixer {
 public:
  // At most this many voices sound at once; a start beyond it is refused (returns 0) rather than
  // cutting a sound that is playing.
  static constexpr int MaxVoices = 32;

  // Opens the default device; throws std::runtime_error when there is none, so the front-end can fall
  // back to the null mixer.
  OpenAlMixer();
  ~OpenAlMixer() override;
  OpenAlMixer(const OpenAlMixer&) = delete;
  OpenAlMixer& operator=(const OpenAlMixer&) = delete;

  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override;
  void Stop(VoiceId voice) override;
  bool IsPlaying(VoiceId voice) const override;
  void SetVolume(VoiceId voice, float volume) override;
  void SetPitch(VoiceId voice, float pitch) override;
  void SetLoop(VoiceId voice, bool loop) override;
  void Advance(float realDelta) override;

  // The last AL error since the previous call, 0 when none (tests check that playing caused none).
  int TakeError();

 private:
  struct Voice {
    unsigned source = 0;
    std::uint32_t generation = 1;
    bool live = false;
  };
  const Voice* Resolve(VoiceId id) const;
  unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);

  void* device_ = nullptr;
  void* context_ = nullptr;
  std::vector<Voice> voices_;
  // Clips are kept alive by the cache, so a freed clip's address can never name a stale buffer.
  std::map<const AudioClip*, std::pair<std::shared_ptr<const AudioClip>, unsigned>> buffers_;
};

}  // namespace ff

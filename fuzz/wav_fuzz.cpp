// Fuzz target for the WAV reader that every sound clip goes through. A clip that decodes must also be
// one the mixer can play: whole frames, a channel count and a positive rate.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/assets/ContentError.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto clip = ff::AudioClip::FromWav("Sound/SFX/Fuzz.wav", std::string_view(reinterpret_cast<const char*>(data), size));
    if (clip == nullptr || clip->channels() < 1 || clip->channels() > 2 || clip->sampleRate() <= 0 ||
        clip->samples().size() % static_cast<std::size_t>(clip->channels()) != 0) {
      std::abort();
    }
  } catch (const ff::ContentError&) {
  }
  return 0;
}

// Writes a mono 16-bit PCM WAV file: the one format the engine's clip reader accepts.
#pragma once

#include <cstdint>
#include <string>

#include "tools/sfx/Synth.h"

namespace ff::sfx {

class WavWriter {
 public:
  // Samples are clamped to [-1, 1]. Returns the bytes written; throws std::runtime_error on failure.
  static std::size_t Write(const std::string& path, int sampleRate, const Buffer& samples);
  // One sample as the file holds it.
  static std::int16_t ToPcm16(float sample);
};

}  // namespace ff::sfx

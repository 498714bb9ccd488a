// The building blocks the clips are made of: oscillators with pitch sweeps, seeded noise, simple
// filters and envelopes, all on float buffers at one sample rate. Same seed, same bytes, every build.
#pragma once

#include <cstdint>
#include <vector>

namespace ff::sfx {

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

class Synth {
 public:
  Synth(int sampleRate, std::uint32_t seed) : rate_(sampleRate), noiseState_(seed == 0 ? 1u : seed) {}

  int rate() const { return rate_; }
  std::size_t Samples(float seconds) const;
  Buffer Silence(float seconds) const { return Buffer(Samples(seconds), 0.0f); }

  // A tone gliding exponentially from `from` to `to` Hz; `vibratoHz`/`vibratoDepth` (a fraction of the
  // frequency) add a wobble.
  Buffer Tone(Wave wave, float from, float to, float seconds, float vibratoHz = 0.0f,
              float vibratoDepth = 0.0f) const;
  // White noise in [-1, 1].
  Buffer Noise(float seconds);

  // A bell: a decaying sine with inharmonic partials, the timbre of the chimes and jingles.
  Buffer Bell(float hz, float seconds, float decay) const;

  // Percussive envelope: linear attack over `attack` s, then exponential decay with time constant `decay`.
  static void Pluck(Buffer& b, int rate, float attack, float decay);
  // Raised-sine swell: 0 at both ends, 1 at `peak` (fraction of the length).
  static void Swell(Buffer& b, float peak);
  // Short fades at both ends so no clip starts or stops with a click.
  static void Declick(Buffer& b, int rate, float seconds = 0.004f);
  static void Gain(Buffer& b, float g);
  // Adds `src` into `dst` starting at `offset` samples, growing `dst` if needed.
  static void MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain = 1.0f);
  static void Normalize(Buffer& b, float peak);

  // Resonant low-pass / band-pass (state variable filter) whose cutoff glides from `from` to `to` Hz.
  // With `circular`, the filter runs over the buffer once to settle and again for the output, so the
  // last sample leads into the first: the way a loop stays seamless.
  Buffer LowPass(const Buffer& in, float from, float to, float q, bool circular = false) const;
  Buffer BandPass(const Buffer& in, float from, float to, float q, bool circular = false) const;

 private:
  Buffer Filter(const Buffer& in, float from, float to, float q, bool band, bool circular) const;

  int rate_;
  std::uint32_t noiseState_;
};

}  // namespace ff::sfx

// Oscillators, noise, filters and envelopes for the clip generator.
#include "tools/sfx/Synth.h"

#include <algorithm>
#include <cmath>

namespace ff::sfx {

namespace {
constexpr double Pi = 3.14159265358979323846;

// Highest partial kept, as a fraction of the sample rate: a little below half, so nothing folds back
// as an alias.
constexpr double PartialLimit = 0.45;

// One sample of `wave` at `phase` in [0, 1) for a tone of `hz`. Square and saw are summed from their
// harmonics below the limit (band-limited), so their brightness never turns into aliasing whistles.
float Shape(Wave wave, double phase, double hz, int rate) {
  switch (wave) {
    case Wave::Sine:
      return static_cast<float>(std::sin(2.0 * Pi * phase));
    case Wave::Triangle:
      return static_cast<float>(phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase);
    case Wave::Square:
    case Wave::Saw: {
      const int top = std::max(1, static_cast<int>(PartialLimit * rate / std::max(hz, 1.0)));
      const bool square = wave == Wave::Square;
      double sum = 0.0;
      for (int k = 1; k <= top; k += square ? 2 : 1) sum += std::sin(2.0 * Pi * k * phase) / k;
      // Scaled to the naive waves' old levels (0.7 at full swing).
      return static_cast<float>(sum * (square ? 0.7 * 4.0 / Pi : 0.7 * 2.0 / Pi) * (square ? 1.0 : -1.0));
    }
  }
  return 0.0f;
}
}  // namespace

std::size_t Synth::Samples(float seconds) const {
  return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate_));
}

Buffer Synth::Tone(Wave wave, float from, float to, float seconds, float vibratoHz, float vibratoDepth) const {
  Buffer b(Samples(seconds));
  double phase = 0.0;
  const double n = static_cast<double>(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / rate_;
    const double f0 = from * std::pow(static_cast<double>(to) / from, static_cast<double>(i) / n);
    const double f = f0 * (1.0 + vibratoDepth * std::sin(2.0 * Pi * vibratoHz * t));
    b[i] = Shape(wave, phase, f, rate_);
    phase += f / rate_;
    phase -= std::floor(phase);
  }
  return b;
}

Buffer Synth::Noise(float seconds) {
  Buffer b(Samples(seconds));
  for (float& s : b) {
    // xorshift32: tiny, and the same on every compiler.
    noiseState_ ^= noiseState_ << 13;
    noiseState_ ^= noiseState_ >> 17;
    noiseState_ ^= noiseState_ << 5;
    s = static_cast<float>(noiseState_ / 4294967295.0 * 2.0 - 1.0);
  }
  return b;
}

Buffer Synth::Bell(float hz, float seconds, float decay) const {
  // Partials of a struck bar: the fundamental, and quicker-fading overtones that give the shine. An
  // overtone above the limit is left out rather than folded back as a stray high whistle.
  Buffer b = Tone(Wave::Sine, hz, hz, seconds);
  Pluck(b, rate_, 0.002f, decay);
  const struct {
    float ratio, gain, decay, attack;
  } overtones[] = {{2.76f, 0.4f, 0.5f, 0.002f}, {5.4f, 0.2f, 0.25f, 0.001f}};
  for (const auto& o : overtones) {
    if (hz * o.ratio >= PartialLimit * rate_) continue;
    Buffer p = Tone(Wave::Sine, hz * o.ratio, hz * o.ratio, seconds);
    Pluck(p, rate_, o.attack, decay * o.decay);
    MixInto(b, p, 0, o.gain);
  }
  return b;
}

void Synth::Pluck(Buffer& b, int rate, float attack, float decay) {
  const auto a = static_cast<std::size_t>(attack * rate);
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / rate;
    const double env = i < a ? static_cast<double>(i) / a : std::exp(-(t - attack) / decay);
    b[i] *= static_cast<float>(env);
  }
}

void Synth::Swell(Buffer& b, float peak) {
  const double n = static_cast<double>(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double x = static_cast<double>(i) / n;
    const double u = x < peak ? x / peak : (1.0 - x) / (1.0 - peak);
    b[i] *= static_cast<float>(0.5 - 0.5 * std::cos(Pi * u));
  }
}

void Synth::Declick(Buffer& b, int rate, float seconds) {
  const std::size_t n = std::min(b.size() / 2, static_cast<std::size_t>(seconds * rate));
  for (std::size_t i = 0; i < n; ++i) {
    const float g = static_cast<float>(i) / static_cast<float>(n);
    b[i] *= g;
    b[b.size() - 1 - i] *= g;
  }
}

void Synth::Gain(Buffer& b, float g) {
  for (float& s : b) s *= g;
}

void Synth::MixInto(Buffer& dst, const Buffer& src, std::size_t offset, float gain) {
  if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
  for (std::size_t i = 0; i < src.size(); ++i) dst[offset + i] += src[i] * gain;
}

void Synth::Normalize(Buffer& b, float peak) {
  float m = 0.0f;
  for (float s : b) m = std::max(m, std::fabs(s));
  if (m > 0.0f) Gain(b, peak / m);
}

Buffer Synth::LowPass(const Buffer& in, float from, float to, float q, bool circular) const {
  return Filter(in, from, to, q, false, circular);
}

Buffer Synth::BandPass(const Buffer& in, float from, float to, float q, bool circular) const {
  return Filter(in, from, to, q, true, circular);
}

Buffer Synth::Filter(const Buffer& in, float from, float to, float q, bool band, bool circular) const {
  Buffer out(in.size());
  double low = 0.0;
  double bp = 0.0;
  const double n = static_cast<double>(in.size());
  const double damp = 1.0 / q;
  for (int pass = circular ? 0 : 1; pass < 2; ++pass) {
    for (std::size_t i = 0; i < in.size(); ++i) {
      const double hz = from * std::pow(static_cast<double>(to) / from, static_cast<double>(i) / n);
      // Chamberlin form; capping the cutoff at a sixth of the rate keeps it stable for q >= 0.7.
      const double f = 2.0 * std::sin(Pi * std::min(hz, rate_ / 6.0) / rate_);
      low += f * bp;
      const double high = in[i] - low - damp * bp;
      bp += f * high;
      out[i] = static_cast<float>(band ? bp : low);
    }
  }
  return out;
}

}  // namespace ff::sfx

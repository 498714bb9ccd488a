// The game's nineteen sound clips. Bright and tonal clips use 22,050 Hz; wind, flaps and thuds have
// nothing up high and use half that.
#include "tools/sfx/SoundSet.h"

#include <cmath>
#include <cstdio>
#include <exception>
#include <functional>
#include <string>
#include <vector>

#include "tools/sfx/Synth.h"
#include "tools/sfx/WavWriter.h"

namespace ff::sfx {
namespace {

constexpr int Hi = 22050;
constexpr int Lo = 11025;

// Note frequencies used below (equal temperament, A4 = 440 Hz).
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, B5 = 987.77f, C6 = 1046.5f, D6 = 1174.66f,
                E6 = 1318.51f, G6 = 1567.98f, A6 = 1760.0f, C7 = 2093.0f;

struct Clip {
  const char* name;
  int rate;
  std::function<Buffer(Synth&)> make;
};

Buffer Coin(Synth& s) {  // two quick rising square notes: the classic bright coin blip
  Buffer a = s.Tone(Wave::Square, B5, B5, 0.05f);
  Buffer b = s.Tone(Wave::Square, E6, E6, 0.11f);
  Synth::Pluck(b, s.rate(), 0.001f, 0.045f);
  Buffer out = a;
  Synth::MixInto(out, b, a.size());
  return out;
}

Buffer WeaponCollect(Synth& s) {  // an upward chirp with a sparkle on top
  Buffer b = s.Tone(Wave::Triangle, 600.0f, 1300.0f, 0.22f);
  Synth::Pluck(b, s.rate(), 0.01f, 0.08f);
  Buffer sparkle = s.Bell(G6, 0.15f, 0.04f);
  Synth::MixInto(b, sparkle, s.Samples(0.06f), 0.5f);
  return b;
}

Buffer FinishLine(Synth& s) {  // a struck major chord, struck again a beat later
  Buffer out;
  for (int strike = 0; strike < 2; ++strike) {
    const std::size_t at = s.Samples(0.16f * static_cast<float>(strike));
    for (float hz : {C6, E6, G6}) Synth::MixInto(out, s.Bell(hz, 0.39f, 0.12f), at, 0.5f);
  }
  return out;
}

Buffer Success(Synth& s) {  // a rising fanfare: C E G, then a held high C with vibrato
  Buffer out;
  const float notes[] = {C5, E5, G5};
  for (int i = 0; i < 3; ++i) {
    Buffer n = s.Tone(Wave::Saw, notes[i], notes[i], 0.14f);
    Synth::MixInto(n, s.Tone(Wave::Square, notes[i] * 2.0f, notes[i] * 2.0f, 0.14f), 0, 0.3f);
    Synth::Pluck(n, s.rate(), 0.005f, 0.12f);
    Synth::Declick(n, s.rate());
    Synth::MixInto(out, n, s.Samples(0.12f * static_cast<float>(i)));
  }
  Buffer last = s.Tone(Wave::Saw, C6, C6, 0.5f, 6.0f, 0.008f);
  Synth::MixInto(last, s.Tone(Wave::Square, C6 * 2.0f, C6 * 2.0f, 0.5f, 6.0f, 0.008f), 0, 0.25f);
  Synth::Pluck(last, s.rate(), 0.01f, 0.25f);
  Synth::MixInto(out, last, s.Samples(0.36f));
  return s.LowPass(out, 5000.0f, 3000.0f, 0.8f);
}

Buffer FailHit(Synth& s) {  // a dull thud: a dropping low sine under a muffled noise burst
  Buffer b = s.Tone(Wave::Sine, 140.0f, 45.0f, 0.35f);
  Synth::Pluck(b, s.rate(), 0.002f, 0.09f);
  Buffer n = s.LowPass(s.Noise(0.12f), 900.0f, 200.0f, 0.7f);
  Synth::Pluck(n, s.rate(), 0.001f, 0.03f);
  Synth::MixInto(b, n, 0, 1.5f);
  return b;
}

Buffer Flying(Synth& s) {
  // Soft wind. Filtered circularly and swelling a whole number of times per loop, so the end runs
  // straight into the start.
  const Buffer noise = s.Noise(1.0f);
  Buffer low = s.BandPass(noise, 500.0f, 500.0f, 0.8f, true);
  Buffer high = s.BandPass(noise, 1400.0f, 1400.0f, 1.4f, true);
  const double n = static_cast<double>(low.size());
  for (std::size_t i = 0; i < low.size(); ++i) {
    const double x = static_cast<double>(i) / n;
    const double gust = 0.75 + 0.25 * std::sin(2.0 * 3.14159265358979 * x);
    const double whistle = 0.5 + 0.5 * std::sin(2.0 * 3.14159265358979 * 2.0 * x + 1.0);
    low[i] = static_cast<float>(low[i] * gust + high[i] * 0.35 * whistle);
  }
  // Take the hiss off the top: wind in the ears, not static.
  return s.LowPass(low, 1100.0f, 1100.0f, 0.7f, true);
}

Buffer Multiplier(Synth& s) {  // the gate jingle: a quick bell arpeggio upwards
  Buffer out;
  const float notes[] = {G5, B5, D6, G6};
  for (int i = 0; i < 4; ++i) {
    Synth::MixInto(out, s.Bell(notes[i], 0.2f, 0.07f), s.Samples(0.05f * static_cast<float>(i)), 0.6f);
  }
  return out;
}

Buffer WeaponAdd(Synth& s) {  // a small upward pop
  Buffer b = s.Tone(Wave::Sine, 400.0f, 950.0f, 0.12f);
  Synth::Pluck(b, s.rate(), 0.003f, 0.04f);
  return b;
}

Buffer FallDeath(Synth& s) {  // a long falling tone, wobbling as it drops away
  Buffer b = s.Tone(Wave::Triangle, 880.0f, 110.0f, 0.7f, 7.0f, 0.03f);
  Synth::Pluck(b, s.rate(), 0.01f, 0.35f);
  return b;
}

Buffer ColorBlob(Synth& s) {  // a wet bloop: a sine bending up with a fast wobble
  Buffer b = s.Tone(Wave::Sine, 260.0f, 720.0f, 0.2f, 28.0f, 0.08f);
  Synth::Pluck(b, s.rate(), 0.004f, 0.07f);
  return b;
}

Buffer SpeedBoost(Synth& s) {  // a whoosh: noise through a band-pass sweeping upwards
  Buffer b = s.BandPass(s.Noise(0.45f), 300.0f, 1800.0f, 1.2f);
  Synth::Swell(b, 0.6f);
  return b;
}

Buffer CollectA(Synth& s) {  // a single clear chime
  return s.Bell(E6, 0.18f, 0.06f);
}

Buffer CollectB(Synth& s) {  // a higher two-note chime, so consecutive pickups do not repeat
  Buffer out = s.Bell(A6, 0.1f, 0.035f);
  Synth::MixInto(out, s.Bell(C7, 0.12f, 0.04f), s.Samples(0.06f));
  return out;
}

Buffer Flap(Synth& s, float cutoff, float gap) {  // two soft beats of air
  Buffer out;
  for (int beat = 0; beat < 2; ++beat) {
    Buffer n = s.LowPass(s.Noise(0.07f), cutoff, cutoff * 0.5f, 0.7f);
    Synth::Swell(n, 0.3f);
    Synth::MixInto(out, n, s.Samples(gap * static_cast<float>(beat)), beat == 0 ? 1.0f : 0.7f);
  }
  return out;
}

Buffer Click(Synth& s, float from, float to, float seconds) {  // short interface clicks
  Buffer b = s.Tone(Wave::Sine, from, to, seconds);
  Synth::Pluck(b, s.rate(), 0.0005f, seconds / 4.0f);
  Buffer tick = s.BandPass(s.Noise(0.006f), 3000.0f, 3000.0f, 1.0f);
  Synth::MixInto(b, tick, 0, 0.6f);
  return b;
}

Buffer CoinSpent(Synth& s) {  // a coin going away: a falling two-note metallic blip
  Buffer out = s.Bell(E6, 0.1f, 0.04f);
  Synth::MixInto(out, s.Bell(B5, 0.17f, 0.06f), s.Samples(0.08f));
  return out;
}

const std::vector<Clip>& Clips() {
  static const std::vector<Clip> clips = {
      {"CoinPickup", Hi, Coin},
      {"WeaponCollect", Hi, WeaponCollect},
      {"FinishLine", Hi, FinishLine},
      {"Success", Hi, Success},
      {"FailHit", Lo, FailHit},
      {"Flying", Lo, Flying},
      {"Multiplier", Hi, Multiplier},
      {"WeaponAdd", Hi, WeaponAdd},
      {"FallDeath", Lo, FallDeath},
      {"ColorBlob", Hi, ColorBlob},
      {"SpeedBoost", Lo, SpeedBoost},
      {"COL_A", Hi, CollectA},
      {"COL_B", Hi, CollectB},
      {"Flap1", Lo, [](Synth& s) { return Flap(s, 1400.0f, 0.06f); }},
      {"Flap2", Lo, [](Synth& s) { return Flap(s, 1000.0f, 0.075f); }},
      {"ButtonChoice", Hi, [](Synth& s) { return Click(s, 1900.0f, 1500.0f, 0.05f); }},
      {"Next", Hi, [](Synth& s) { return Click(s, 1200.0f, 1800.0f, 0.07f); }},
      {"Previous", Hi, [](Synth& s) { return Click(s, 1800.0f, 1200.0f, 0.07f); }},
      {"CoinSpent", Hi, CoinSpent},
  };
  return clips;
}

}  // namespace
}  // namespace ff::sfx

namespace ff::sfx {

std::size_t SoundSet::Count() { return Clips().size(); }

std::size_t SoundSet::WriteAll(const std::string& dir) {
  std::size_t total = 0;
  std::uint32_t seed = 1;
  for (const Clip& c : Clips()) {
    // Each clip has its own seed, so changing one clip leaves the others' bytes alone.
    Synth synth(c.rate, 0x9e3779b9u * seed++);
    Buffer b = c.make(synth);
    // The loop must not fade at its seam; every other clip gets click-free ends.
    if (std::string(c.name) != "Flying") Synth::Declick(b, c.rate);
    Synth::Normalize(b, 0.89f);
    total += WavWriter::Write(dir + "/" + c.name + ".wav", c.rate, b);
  }
  return total;
}

}  // namespace ff::sfx

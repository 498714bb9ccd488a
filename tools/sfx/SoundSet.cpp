// The game's nineteen sound clips. Tonal clips and the wind loop use 22,050 Hz; thuds, flaps and the
// whoosh use half that. The game plays each clip at a fixed volume of its own, so the mix is made
// here: each clip's peak level is chosen so that, at those volumes, the win and the finish line are
// the loudest moments of a level and the coin, heard every quarter second along a coin line, stays
// soft.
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
constexpr int Lo = 11025;  // thuds, flaps and the whoosh have nothing up high: half the bytes

// Note frequencies used below (equal temperament, A4 = 440 Hz).
constexpr float C5 = 523.25f, E5 = 659.26f, G5 = 783.99f, B5 = 987.77f, C6 = 1046.5f, D6 = 1174.66f,
                E6 = 1318.51f, G6 = 1567.98f, A6 = 1760.0f, C7 = 2093.0f;

struct Clip {
  const char* name;
  int rate;
  std::function<Buffer(Synth&)> make;
  float peak = 0.89f;  // the clip's loudest sample after normalising
};

Buffer Coin(Synth& s) {  // a soft two-note bell, small and round, that a line of coins can repeat
  Buffer out = s.Bell(B5, 0.09f, 0.03f);
  Buffer high = s.Bell(E6, 0.2f, 0.06f);
  Synth::MixInto(out, high, s.Samples(0.055f), 0.9f);
  return s.LowPass(out, 6000.0f, 6000.0f, 0.7f);
}

Buffer WeaponCollect(Synth& s) {  // an upward chirp with a sparkle on top
  Buffer b = s.Tone(Wave::Triangle, 600.0f, 1300.0f, 0.22f);
  Synth::Pluck(b, s.rate(), 0.01f, 0.08f);
  Buffer sparkle = s.Bell(G6, 0.15f, 0.04f);
  Synth::MixInto(b, sparkle, s.Samples(0.06f), 0.5f);
  return b;
}

Buffer FinishLine(Synth& s) {  // a struck major chord over a low root, struck again a beat later
  Buffer out;
  for (int strike = 0; strike < 2; ++strike) {
    const std::size_t at = s.Samples(0.16f * static_cast<float>(strike));
    for (float hz : {C5, C6, E6, G6}) Synth::MixInto(out, s.Bell(hz, 0.6f, 0.2f), at, 0.5f);
  }
  return out;
}

Buffer Success(Synth& s) {
  // A rising fanfare, C E G, then the C major chord held: bells for the strike, a soft triangle
  // body under each note and a gentle vibrato on the held chord (round, not buzzy).
  Buffer out;
  const float notes[] = {C5, E5, G5};
  for (int i = 0; i < 3; ++i) {
    Buffer n = s.Tone(Wave::Triangle, notes[i], notes[i], 0.18f);
    Synth::Pluck(n, s.rate(), 0.006f, 0.12f);
    Synth::MixInto(n, s.Bell(notes[i] * 2.0f, 0.18f, 0.08f), 0, 0.6f);
    Synth::MixInto(out, n, s.Samples(0.13f * static_cast<float>(i)));
  }
  Buffer chord;
  for (float hz : {C5, E5, G5, C6}) {
    Buffer n = s.Tone(Wave::Triangle, hz, hz, 0.9f, 5.5f, 0.006f);
    Synth::Pluck(n, s.rate(), 0.02f, 0.45f);
    Synth::MixInto(chord, n, 0, 0.45f);
  }
  Synth::MixInto(chord, s.Bell(C6, 0.9f, 0.3f), 0, 0.4f);
  Synth::MixInto(chord, s.Bell(G6, 0.7f, 0.2f), 0, 0.2f);
  Synth::MixInto(out, chord, s.Samples(0.39f));
  return s.LowPass(out, 4500.0f, 3000.0f, 0.7f);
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
  // Soft wind, four seconds round. Filtered circularly, its level evened out (filtered noise swells
  // and sags by itself), then gusts within about half a decibel and a whistle that swell a whole
  // number of times per loop, so the end runs straight into the start and the level never sags.
  constexpr double TwoPi = 2.0 * 3.14159265358979;
  const Buffer noise = s.Noise(4.0f);
  const Buffer low = s.BandPass(noise, 450.0f, 450.0f, 0.6f, true);
  const Buffer high = s.BandPass(noise, 1300.0f, 1300.0f, 1.4f, true);
  Buffer wind(low.size());
  const double n = static_cast<double>(low.size());
  for (std::size_t i = 0; i < low.size(); ++i) {
    const double x = static_cast<double>(i) / n;
    const double whistle = 0.7 + 0.3 * std::sin(TwoPi * 3.0 * x + 1.0);
    wind[i] = static_cast<float>(low[i] + high[i] * 0.3 * whistle);
  }
  // Take the hiss off the top: wind in the ears, not static.
  wind = s.LowPass(wind, 1100.0f, 1100.0f, 0.7f, true);
  // The level over a sliding fifth of a second, round the loop, and each sample divided by it.
  const std::size_t w = s.Samples(0.2f);
  std::vector<double> power(wind.size());
  double sum = 0.0;
  for (std::size_t i = 0; i < w; ++i) sum += static_cast<double>(wind[i]) * wind[i];
  for (std::size_t i = 0; i < wind.size(); ++i) {
    power[(i + w / 2) % wind.size()] = sum / static_cast<double>(w);
    const double leaving = wind[i], entering = wind[(i + w) % wind.size()];
    sum += entering * entering - leaving * leaving;
  }
  for (std::size_t i = 0; i < wind.size(); ++i) {
    const double x = static_cast<double>(i) / n;
    const double gust = 0.96 + 0.03 * std::sin(TwoPi * 2.0 * x) + 0.01 * std::sin(TwoPi * 5.0 * x + 0.7);
    wind[i] = static_cast<float>(wind[i] * gust / std::sqrt(std::max(power[i], 1e-12)));
  }
  return wind;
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
      {"CoinPickup", Hi, Coin, 0.22f},
      {"WeaponCollect", Hi, WeaponCollect},
      {"FinishLine", Hi, FinishLine},
      {"Success", Hi, Success},
      {"FailHit", Lo, FailHit},
      {"Flying", Hi, Flying},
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

namespace {

Buffer Render(std::size_t index) {
  const Clip& c = Clips().at(index);
  // Each clip has its own seed, so changing one clip leaves the others' bytes alone.
  Synth synth(c.rate, 0x9e3779b9u * static_cast<std::uint32_t>(index + 1));
  Buffer b = c.make(synth);
  // The loop must not fade at its seam; every other clip gets click-free ends.
  if (std::string(c.name) != "Flying") Synth::Declick(b, c.rate);
  Synth::Normalize(b, c.peak);
  return b;
}

}  // namespace

std::size_t SoundSet::Count() { return Clips().size(); }

std::string SoundSet::Name(std::size_t index) { return Clips().at(index).name; }

int SoundSet::SampleRate(std::size_t index) { return Clips().at(index).rate; }

std::vector<std::int16_t> SoundSet::Samples(std::size_t index) {
  const Buffer b = Render(index);
  std::vector<std::int16_t> out(b.size());
  for (std::size_t i = 0; i < b.size(); ++i) out[i] = WavWriter::ToPcm16(b[i]);
  return out;
}

std::size_t SoundSet::WriteAll(const std::string& dir) {
  std::size_t total = 0;
  for (std::size_t i = 0; i < Count(); ++i) {
    total += WavWriter::Write(dir + "/" + Clips()[i].name + ".wav", Clips()[i].rate, Render(i));
  }
  return total;
}

}  // namespace ff::sfx

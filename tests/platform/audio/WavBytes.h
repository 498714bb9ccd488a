// Builds WAV files byte by byte for the reader's tests, so each broken case is one small edit of a
// known-good file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ff::test {

struct WavBytes {
  static void Put32(std::string& s, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xff);
  }
  static void Put16(std::string& s, std::size_t at, std::uint16_t v) {
    s[at] = static_cast<char>(v & 0xff);
    s[at + 1] = static_cast<char>(v >> 8);
  }
  static std::string Chunk(const std::string& id, const std::string& body) {
    std::string c = id + std::string(4, '\0') + body;
    Put32(c, 4, static_cast<std::uint32_t>(body.size()));
    if (body.size() % 2 != 0) c += '\0';
    return c;
  }
  static std::string Format(int channels, int rate, int bits = 16, int format = 1) {
    std::string f(16, '\0');
    Put16(f, 0, static_cast<std::uint16_t>(format));
    Put16(f, 2, static_cast<std::uint16_t>(channels));
    Put32(f, 4, static_cast<std::uint32_t>(rate));
    Put32(f, 8, static_cast<std::uint32_t>(rate * channels * bits / 8));
    Put16(f, 12, static_cast<std::uint16_t>(channels * bits / 8));
    Put16(f, 14, static_cast<std::uint16_t>(bits));
    return f;
  }
  static std::string Samples(const std::vector<std::int16_t>& samples) {
    std::string d(samples.size() * 2, '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) Put16(d, i * 2, static_cast<std::uint16_t>(samples[i]));
    return d;
  }
  // RIFF header around the given chunks, with the size field the chunks add up to.
  static std::string Riff(const std::string& chunks) {
    std::string w = "RIFF" + std::string(4, '\0') + "WAVE" + chunks;
    Put32(w, 4, static_cast<std::uint32_t>(w.size() - 8));
    return w;
  }
  static std::string Mono(int rate, const std::vector<std::int16_t>& samples) {
    return Riff(Chunk("fmt ", Format(1, rate)) + Chunk("data", Samples(samples)));
  }
};

}  // namespace ff::test

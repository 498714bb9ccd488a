// RIFF/WAVE output, byte by byte in little-endian order so the host's endianness does not matter.
#include "tools/sfx/WavWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <stdexcept>

namespace ff::sfx {

namespace {
void Put32(std::string& s, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xff);
}
void Put16(std::string& s, std::uint16_t v) {
  s += static_cast<char>(v & 0xff);
  s += static_cast<char>(v >> 8);
}
}  // namespace

std::int16_t WavWriter::ToPcm16(float sample) {
  return static_cast<std::int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

std::size_t WavWriter::Write(const std::string& path, int sampleRate, const Buffer& samples) {
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::string out;
  out.reserve(44 + dataBytes + 1);
  out += "RIFF";
  Put32(out, 36 + dataBytes + (dataBytes & 1u));
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, static_cast<std::uint32_t>(sampleRate));
  Put32(out, static_cast<std::uint32_t>(sampleRate) * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) {
    Put16(out, static_cast<std::uint16_t>(ToPcm16(s)));
  }
  // stdio rather than a file stream: the web game runs this at start-up and carries no more of the
  // stream library than it must.
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(path.c_str(), "wb"), std::fclose);
  const bool written = f && std::fwrite(out.data(), 1, out.size(), f.get()) == out.size();
  if (!written || std::fclose(f.release()) != 0) throw std::runtime_error("cannot write " + path);
  return out.size();
}

}  // namespace ff::sfx

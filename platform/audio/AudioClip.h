// A decoded sound: 16-bit PCM samples (mono, or stereo interleaved) at a sample rate. Clips are shared
// and never change once made, so sources and mixers may hold them for as long as they play.
//
// A pending clip is one whose samples are made later (the web build makes its sounds once the level
// map is up): until they are supplied, once, it has no frames, so a mixer starts nothing for it and
// playing it is silence, never an error. A mixer keeps nothing of a clip without frames, so the
// first play after the samples came is heard.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ff {

class AudioClip {
 public:
  // `samples` holds channels x frames values, interleaved; a trailing partial frame is a caller bug.
  AudioClip(std::string name, int channels, int sampleRate, std::vector<std::int16_t> samples);

  // Parses a RIFF/WAVE file of uncompressed 16-bit PCM. Anything else, or a file whose chunks do not
  // add up, is a ContentError naming `name` and what was wrong: a half-written clip must not play as
  // noise or read past its buffer.
  static std::shared_ptr<const AudioClip> FromWav(const std::string& name, std::string_view bytes);
  // A pending clip of `channels` at `sampleRate`, no frames yet.
  static std::shared_ptr<AudioClip> Pending(std::string name, int channels, int sampleRate);

  bool pending() const { return pending_; }
  // The pending clip's samples (channels x frames, interleaved); supplying twice, or to a clip that
  // was made whole, is a programming error.
  void Supply(std::vector<std::int16_t> samples);

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int sampleRate() const { return sampleRate_; }
  std::size_t frames() const { return samples_.size() / static_cast<std::size_t>(channels_); }
  // Seconds at pitch 1.
  float length() const { return static_cast<float>(static_cast<double>(frames()) / sampleRate_); }
  const std::vector<std::int16_t>& samples() const { return samples_; }

 private:
  std::string name_;
  int channels_;
  int sampleRate_;
  std::vector<std::int16_t> samples_;
  bool pending_ = false;
};

}  // namespace ff

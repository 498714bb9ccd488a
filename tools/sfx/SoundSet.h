// The game's sound clips, synthesised: written as <dir>/<Name>.wav by the build's generator (ff_sfx)
// and, in the web build, into the page's memory file system at start-up instead of being downloaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ff::sfx {

class SoundSet {
 public:
  // Writes every clip into dir (which must exist); returns the bytes written. Throws where a file
  // cannot be written.
  static std::size_t WriteAll(const std::string& dir);
  static std::size_t Count();
  // One clip in memory, mono: its name (the file's, without ".wav"), rate and the samples its file
  // holds. The web build makes its clips this way, one at a time once the level map is up.
  static std::string Name(std::size_t index);
  static int SampleRate(std::size_t index);
  static std::vector<std::int16_t> Samples(std::size_t index);
};

}  // namespace ff::sfx

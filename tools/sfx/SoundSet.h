// The game's sound clips, synthesised: written as <dir>/<Name>.wav by the build's generator (ff_sfx)
// and, in the web build, into the page's memory file system at start-up instead of being downloaded.
#pragma once

#include <cstddef>
#include <string>

namespace ff::sfx {

class SoundSet {
 public:
  // Writes every clip into dir (which must exist); returns the bytes written. Throws where a file
  // cannot be written.
  static std::size_t WriteAll(const std::string& dir);
  static std::size_t Count();
};

}  // namespace ff::sfx

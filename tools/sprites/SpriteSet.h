// The interface's sprites, drawn: written as <dir>/<name>.png by the build's generator (ff_spritegen)
// and, in the web build, into the page's memory file system at start-up instead of being downloaded.
#pragma once

#include <string>

namespace ff::sprites {

class SpriteSet {
 public:
  // Draws every sprite into dir (which must exist); returns the path that could not be written, or
  // an empty string when all were. Stored: the PNGs are not compressed (the web game makes them at
  // start-up and reads them straight back, where compressing was most of the time).
  static std::string WriteAll(const std::string& dir, bool stored = false);
};

}  // namespace ff::sprites

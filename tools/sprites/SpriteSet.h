// The interface's sprites, drawn: written as <dir>/<name>.png by the build's generator (ff_spritegen)
// and, in the web build, drawn in the page as the interface first needs them instead of being
// downloaded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace ff::sprites {

class SpriteSet {
 public:
  static std::size_t Count();
  // The i-th sprite's name (its file is <name>.png) and size in pixels, known without drawing it.
  static std::string Name(std::size_t i);
  static int Width(std::size_t i);
  static int Height(std::size_t i);
  // Draws the i-th sprite: exactly the RGBA8 pixels its PNG file decodes to, rows bottom-up as a
  // sprite keeps them.
  static std::vector<std::uint8_t> Pixels(std::size_t i);

  // Draws every sprite into dir (which must exist); returns the path that could not be written, or
  // an empty string when all were.
  static std::string WriteAll(const std::string& dir);
};

}  // namespace ff::sprites

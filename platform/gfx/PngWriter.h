// Writes RGBA pixels to a PNG file (screenshots); the rows come bottom row first, as GL reads them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ff {

class PngWriter {
 public:
  // False when the file cannot be written.
  static bool WriteBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba);
};

}  // namespace ff

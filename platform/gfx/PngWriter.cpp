// stb_image_write kept private to this file, so another user of it elsewhere cannot clash.
#include "platform/gfx/PngWriter.h"

#include <algorithm>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace ff {

// Flips the rows into a temporary top-down buffer, since PNG stores the top row first, and hands
// that to stb_image_write.
bool PngWriter::WriteBottomUp(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba) {
  // Widening to size_t before multiplying keeps the product out of int; surplus bytes are accepted
  // and ignored.
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<std::size_t>(width) * height * 4) return false;
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> topDown(stride * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // With height 3, output row 0 is copied from input row 2.
    std::copy_n(rgba.data() + stride * static_cast<std::size_t>(height - 1 - y), stride, topDown.data() + stride * static_cast<std::size_t>(y));
  }
  return stbi_write_png(path.c_str(), width, height, 4, topDown.data(), static_cast<int>(stride)) != 0;
}

}  // namespace ff

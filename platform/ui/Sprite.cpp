// PNG decoding for sprites; the one translation unit that holds stb_image's implementation.
#include "platform/ui/Sprite.h"

#include <cstring>
#include <utility>

#include "platform/assets/ContentError.h"
#include "platform/core/Expect.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#include <stb/stb_image.h>

namespace ff {

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
  Expect(width_ > 0 && height_ > 0, "Sprite: an image needs a size");
  Expect(pixels_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u,
         "Sprite: pixel data does not match the size");
}

std::shared_ptr<const Sprite> Sprite::FromPng(const std::string& file, const std::string& bytes) {
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof Signature || std::memcmp(bytes.data(), Signature, sizeof Signature) != 0) {
    throw ContentError(file, "", "a PNG image (the file does not start with the PNG signature)");
  }
  int w = 0, h = 0, channels = 0;
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()),
                                        static_cast<int>(bytes.size()), &w, &h, &channels, 4);
  if (data == nullptr) {
    const char* reason = stbi_failure_reason();
    throw ContentError(file, "", std::string("a readable PNG image (") + (reason ? reason : "unknown") + ")");
  }
  const std::size_t row = static_cast<std::size_t>(w) * 4u;
  std::vector<std::uint8_t> pixels(row * static_cast<std::size_t>(h));
  // PNG rows run top-down; sprites keep the interface's bottom-up convention.
  for (int y = 0; y < h; ++y) {
    std::memcpy(pixels.data() + static_cast<std::size_t>(h - 1 - y) * row, data + static_cast<std::size_t>(y) * row, row);
  }
  stbi_image_free(data);
  std::string name = file;
  if (const auto slash = name.find_last_of('/'); slash != std::string::npos) name = name.substr(slash + 1);
  if (const auto dot = name.find('.'); dot != std::string::npos) name = name.substr(0, dot);
  return std::make_shared<Sprite>(std::move(name), w, h, std::move(pixels));
}

}  // namespace ff

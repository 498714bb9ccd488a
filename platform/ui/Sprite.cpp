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

namespace {

std::uint32_t BigEndian32(const std::string& b, std::size_t at) {
  return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8 |
         static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
}

// stb_image trusts chunk lengths: it reserves an IDAT chunk's stated length before finding out the
// file is shorter (a 57-byte file could ask for 1.4 GB), and copies into a buffer it never made for
// an empty IDAT. Chunks are checked against the file first, and empty IDATs, which carry no data,
// are left out of what stb sees.
std::string CheckedChunks(const std::string& file, const std::string& bytes) {
  std::string out = bytes.substr(0, 8);
  std::size_t at = 8;
  while (at < bytes.size()) {
    if (bytes.size() - at < 12) {
      throw ContentError(file, "byte " + std::to_string(at), "a PNG chunk of at least 12 bytes (the file ends first)");
    }
    const std::uint32_t length = BigEndian32(bytes, at);
    const std::string type = bytes.substr(at + 4, 4);
    if (length > bytes.size() - at - 12) {
      throw ContentError(file, "byte " + std::to_string(at),
                         "a PNG chunk inside the file (it says " + std::to_string(length) + " bytes, the file ends first)");
    }
    const std::size_t next = at + 12 + length;
    if (!(length == 0 && type == "IDAT")) out.append(bytes, at, next - at);
    at = next;
    if (type == "IEND") break;
  }
  return out;
}

// Interface images are a few hundred pixels a side. The header alone sets what stb_image reserves
// (a 1 KB file claiming 16 million by 48 pixels of 16-bit grey asked for 1.6 GB), so a size no
// sprite has is refused before any pixel is decoded.
constexpr int MaxSide = 4096;

}  // namespace

Sprite::Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba)
    : name_(std::move(name)), width_(width), height_(height), pixels_(std::move(rgba)) {
  Expect(width_ > 0 && height_ > 0, "Sprite: an image needs a size");
  Expect(pixels_.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u,
         "Sprite: pixel data does not match the size");
}

Sprite::Sprite(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> make)
    : name_(std::move(name)), width_(width), height_(height), make_(std::move(make)) {
  Expect(width_ > 0 && height_ > 0, "Sprite: an image needs a size");
  Expect(static_cast<bool>(make_), "Sprite: a deferred image needs a way to make it");
}

std::shared_ptr<const Sprite> Sprite::Deferred(std::string name, int width, int height,
                                               std::function<std::vector<std::uint8_t>()> make) {
  return std::shared_ptr<const Sprite>(new Sprite(std::move(name), width, height, std::move(make)));
}

const std::vector<std::uint8_t>& Sprite::pixels() const {
  if (make_) {
    std::vector<std::uint8_t> made = make_();
    Expect(made.size() == static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4u,
           "Sprite: a deferred image was made at another size");
    pixels_ = std::move(made);
    make_ = nullptr;
  }
  return pixels_;
}

std::shared_ptr<const Sprite> Sprite::FromPng(const std::string& file, const std::string& bytes) {
  static constexpr unsigned char Signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (bytes.size() < sizeof Signature || std::memcmp(bytes.data(), Signature, sizeof Signature) != 0) {
    throw ContentError(file, "", "a PNG image (the file does not start with the PNG signature)");
  }
  const std::string chunks = CheckedChunks(file, bytes);
  int w = 0, h = 0, channels = 0;
  if (stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(chunks.data()), static_cast<int>(chunks.size()), &w, &h,
                            &channels) != 0 &&
      (w > MaxSide || h > MaxSide)) {
    throw ContentError(file, "", "an image of at most " + std::to_string(MaxSide) + " x " + std::to_string(MaxSide) +
                                     " pixels, found " + std::to_string(w) + " x " + std::to_string(h));
  }
  stbi_uc* data = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(chunks.data()),
                                        static_cast<int>(chunks.size()), &w, &h, &channels, 4);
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

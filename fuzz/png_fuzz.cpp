// Fuzz target for the PNG decoder behind every sprite. An image that decodes must hold exactly
// width x height RGBA pixels, or drawing it would read past its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/assets/ContentError.h"
#include "platform/ui/Sprite.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  try {
    const auto sprite = ff::Sprite::FromPng("Canvas/Fuzz.png", std::string(reinterpret_cast<const char*>(data), size));
    if (sprite == nullptr || sprite->width() <= 0 || sprite->height() <= 0 ||
        sprite->pixels().size() != static_cast<std::size_t>(sprite->width()) * static_cast<std::size_t>(sprite->height()) * 4u) {
      std::abort();
    }
  } catch (const ff::ContentError&) {
  }
  return 0;
}

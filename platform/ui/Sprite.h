// A sprite: an RGBA8 image decoded from PNG, rows bottom-up so pixel (0, 0) is the lower-left corner
// like every other interface coordinate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Vector.h"

namespace ff {

class Sprite {
 public:
  Sprite(std::string name, int width, int height, std::vector<std::uint8_t> rgba);

  // `file` names the resource in the error a malformed image raises (ContentError).
  static std::shared_ptr<const Sprite> FromPng(const std::string& file, const std::string& bytes);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

 private:
  std::string name_;
  int width_;
  int height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace ff

// A sprite: an RGBA8 image decoded from PNG, rows bottom-up so pixel (0, 0) is the lower-left corner
// like every other interface coordinate.
//
// A deferred sprite has its size at once and its pixels only when first asked for: the web build
// draws its sprites in the page, and a sprite the level map does not show need not be drawn before
// the map is up. Layout, hit tests and everything else that needs only the size never make it; the
// first pixels() does (the renderer, when it first draws it), once.
#pragma once

#include <cstdint>
#include <functional>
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
  // `make` gives width x height RGBA8 pixels, rows bottom-up (another size is a programming error).
  // An exception it throws reaches the pixels() that ran it, and the next call tries again.
  static std::shared_ptr<const Sprite> Deferred(std::string name, int width, int height,
                                                std::function<std::vector<std::uint8_t>()> make);

  const std::string& name() const { return name_; }
  int width() const { return width_; }
  int height() const { return height_; }
  Vec2 size() const { return {static_cast<float>(width_), static_cast<float>(height_)}; }
  // Makes a deferred sprite's pixels first.
  const std::vector<std::uint8_t>& pixels() const;
  // False for a deferred sprite whose pixels were never asked for.
  bool made() const { return !make_; }

 private:
  Sprite(std::string name, int width, int height, std::function<std::vector<std::uint8_t>()> make);

  std::string name_;
  int width_;
  int height_;
  mutable std::vector<std::uint8_t> pixels_;
  mutable std::function<std::vector<std::uint8_t>()> make_;  // until it has run
};

}  // namespace ff

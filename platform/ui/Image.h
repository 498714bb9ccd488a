// An image: a sprite (or a flat colour without one) drawn over its rectangle, tinted by `color`.
// `fillAmount` shows the left part of it only (progress fills); `spritePath` is how scene data names
// the sprite, loaded from the resources when the image is created.
#pragma once

#include <memory>
#include <string>

#include "platform/ui/Graphic.h"
#include "platform/ui/Sprite.h"

namespace ff {

class Resources;

class Image : public Cloneable<Image, Graphic> {
 public:
  std::shared_ptr<const Sprite> sprite;
  std::string spritePath;
  float fillAmount = 1.0f;  // 0 to 1, from the left edge

 protected:
  void OnCreate() override;

 private:
  void PreloadSiblings(Resources& resources);
};

}  // namespace ff

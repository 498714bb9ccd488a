// Loading the sprite that scene data names.
#include "platform/ui/Image.h"

#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiResources.h"

namespace ff {

void Image::OnCreate() {
  if (sprite || spritePath.empty()) return;
  Resources& resources = engine().Service<Resources>();
  RegisterUiResources(resources);
  sprite = resources.Load<Sprite>(spritePath);
  if (!sprite) {
    throw FileNotFoundError("sprite " + spritePath + " of " + gameObject().name() + " was not found");
  }
}

}  // namespace ff

// Loading the sprite that scene data names.
#include "platform/ui/Image.h"

#include "platform/assets/ContentError.h"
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
  PreloadSiblings(resources);
}

// An image under an inactive parent (a result screen's) is created when it is first shown, in the
// middle of play, and reading and decoding its PNG then costs a frame. Its sprite is loaded with the
// first image of its interface instead, as the interface is built. One that is missing or malformed
// is left alone: its own creation raises the error, naming it, as it always did.
void Image::PreloadSiblings(Resources& resources) {
  for (Image* other : transform().root().gameObject().GetComponentsInChildren<Image>(true)) {
    if (other->sprite || other->spritePath.empty()) continue;
    try {
      other->sprite = resources.Load<Sprite>(other->spritePath);
    } catch (const ContentError&) {
      other->sprite = nullptr;
    }
  }
}

}  // namespace ff

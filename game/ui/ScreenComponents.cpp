// The interface and presentation behaviours that the canvas template and scenes name. Each type is
// registered once, so calling this again (a second engine in the same run) is harmless.
#include "game/ui/ScreenComponents.h"

#include "game/presentation/ClippingPlane.h"
#include "game/presentation/GhostRunner.h"
#include "game/presentation/Saniye.h"
#include "game/presentation/UISafeArea.h"
#include "game/ui/GUIManager.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterScreenComponents(ComponentRegistry& registry) {
  if (!registry.Has("GUIManager")) {
    registry.Register<GUIManager>(
        "GUIManager", [](GUIManager& c, FieldReader& f) { f.Read("CurrentLevel", c.CurrentLevel); });
  }
  if (!registry.Has("UISafeArea")) registry.Register<UISafeArea>("UISafeArea");
  if (!registry.Has("ClippingPlane")) registry.Register<ClippingPlane>("ClippingPlane");
  if (!registry.Has("Saniye")) registry.Register<Saniye>("Saniye");
  if (!registry.Has("GhostRunner")) registry.Register<GhostRunner>("GhostRunner");
}

}  // namespace ff

// The interface behaviours that scenes name.
#include "game/ui/UiComponents.h"

#include "game/ui/GUIManager.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterGameUiComponents(ComponentRegistry& registry) { registry.Register<GUIManager>("GUIManager"); }

}  // namespace ff

// The animator's fields as content sets them.
#include "platform/anim/AnimComponents.h"

#include "platform/anim/Animator.h"
#include "platform/assets/ComponentRegistry.h"

namespace ff {

void RegisterAnimComponents(ComponentRegistry& registry) {
  if (registry.Has("Animator")) return;
  // A state machine is built in code by the behaviour that drives it; content only places the animator.
  registry.Register<Animator>("Animator", [](Animator& a, FieldReader& f) { f.Read("speed", a.speed); });
}

}  // namespace ff

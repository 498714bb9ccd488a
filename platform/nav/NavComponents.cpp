// The navigation agent's fields as content sets them.
#include "platform/nav/NavComponents.h"

#include "platform/assets/ComponentRegistry.h"
#include "platform/nav/NavMeshAgent.h"

namespace ff {

// Registers a reader that passes four content fields to a NavMeshAgent through its setters. Each
// local starts from the agent's current value, so a field that Read leaves untouched keeps it; a
// repeat call returns at the Has check.
void RegisterNavComponents(ComponentRegistry& registry) {
  if (registry.Has("NavMeshAgent")) return;
  registry.Register<NavMeshAgent>("NavMeshAgent", [](NavMeshAgent& a, FieldReader& f) {
    float speed = a.speed(), angularSpeed = a.angularSpeed(), baseOffset = a.baseOffset();
    bool updateRotation = a.updateRotation();
    f.Read("speed", speed);
    f.Read("angularSpeed", angularSpeed);
    f.Read("baseOffset", baseOffset);
    f.Read("updateRotation", updateRotation);
    a.SetSpeed(speed);
    a.SetAngularSpeed(angularSpeed);
    a.SetBaseOffset(baseOffset);
    a.SetUpdateRotation(updateRotation);
  });}

}  // namespace ff

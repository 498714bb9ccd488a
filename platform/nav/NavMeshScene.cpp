// Reading the walkable boxes of the level's platforms. Kept apart from the mesh itself so code that
// builds meshes from plain boxes does not pull in the physics module.
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/nav/NavMesh.h"
#include "platform/physics/BoxCollider.h"

namespace ff {

void NavMesh::Build(const std::vector<SceneObject*>& platforms) {
  std::vector<NavBox> boxes;
  boxes.reserve(platforms.size());
  for (const SceneObject* o : platforms) {
    if (o == nullptr || !o->activeInHierarchy() || o->isDestroying()) continue;
    const Mat4 toWorld = o->transform().LocalToWorldMatrix();
    for (const BoxCollider* c : o->GetComponents<BoxCollider>()) {
      // A trigger volume is not ground to stand on.
      if (!c->enabled() || c->isTrigger()) continue;
      boxes.push_back(NavBox{toWorld, c->center(), c->size()});
    }
  }
  Build(boxes);
}

}  // namespace ff

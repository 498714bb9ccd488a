// The one place that calls the behaviours' contact callbacks. Every receiver is checked through its
// id right before its call, since an earlier callback may have destroyed or deactivated it.
#pragma once

#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace ff {

class Collider;
class Collision;

class ContactDispatch {
 public:
  enum class Kind { TriggerEnter, TriggerExit, CollisionEnter, CollisionExit };

  // Calls the callback on the behaviours of `receiver`'s object and of its body's object (when
  // different). `other` is what they are told about; both must still be alive.
  static void Send(Kind kind, const Ref<Collider>& receiver, const Ref<SceneObject>& bodyObject,
                   const Ref<Collider>& other, const Collision* collision);
};

}  // namespace ff

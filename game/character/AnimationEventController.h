// Receives the events that a character's animation clips fire. The clips fire HandHit, and an event
// without a receiver is an error of the content, so the receiver exists even though nothing reacts.
#pragma once

#include "platform/core/Behaviour.h"

namespace ff {

class AnimationEventController : public Cloneable<AnimationEventController> {
 public:
  void HandHit() {}
};

}  // namespace ff

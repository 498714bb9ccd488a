// Keeps a bot's name label turned towards the main camera, so the name reads from wherever the
// camera follows the player.
#pragma once

#include "platform/core/Behaviour.h"

namespace ff {

class EnemyNames : public Cloneable<EnemyNames> {
 protected:
  void Update() override;
};

}  // namespace ff

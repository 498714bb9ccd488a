// The life of a wing item: moving onto a stick, at rest, or shed and falling away.
#pragma once

namespace ff {

enum class WeaponState : int {
  FLYING = 0,
  LANDED = 1,
  DROPPED = 2,
};

}  // namespace ff

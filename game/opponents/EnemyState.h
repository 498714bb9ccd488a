// What a chasing enemy is doing; stored as an int so content and logs can read it.
#pragma once

namespace ff {

enum class EnemyState : int {
  Disabled = 0,  // hidden below the course
  Idle = 1,      // waiting for the player to come near
  Attack = 2,    // chasing over the navigation mesh
  GetHit = 3,    // knocked away, tumbling
};

}  // namespace ff

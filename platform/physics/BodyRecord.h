// What the physics world keeps of one registered rigid body, in its slot of the body table.
#pragma once

#include <vector>

namespace ff {

class Rigidbody;

struct BodyRecord {
  Rigidbody* body = nullptr;
  std::vector<int> colliders;  // collider slots, in slot order
  // Kinematic and still at the end of the last step: a candidate for rest in the next one.
  bool restReady = false;
};

}  // namespace ff

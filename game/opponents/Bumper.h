// A course pad the player runs through: it sends a blast that knocks every enemy of the level within
// `radius` away from the player, harder the nearer they are.
#pragma once

#include "platform/core/Behaviour.h"

namespace ff {

class Bumper : public Cloneable<Bumper> {
 public:
  float energy = 1.0f;   // scene-set: the strength handed to Enemy::OnHit
  float radius = 15.0f;  // scene-set: how far from the pad the blast reaches

  int timesTriggered() const { return timesTriggered_; }

 protected:
  void OnTriggerEnter(Collider& other) override;

 private:
  int timesTriggered_ = 0;
};

}  // namespace ff

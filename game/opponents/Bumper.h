// A course pad the player runs through: it sends a blast that knocks every enemy of the level within
// `radius` away from the player, harder the nearer they are.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"

namespace ff {

class Enemy;

class Bumper : public Cloneable<Bumper> {
 public:
  float energy = 1.0f;   // scene-set: the strength handed to Enemy::OnHit
  float radius = 15.0f;  // scene-set: how far from the pad the blast reaches

  int timesTriggered() const { return timesTriggered_; }

 protected:
  // Sizes the kept list of the level's enemies while the level is built.
  void OnCreate() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  // The live enemies of the level world, depth-first, into enemies_.
  void FindEnemies();

  int timesTriggered_ = 0;
  std::vector<Enemy*> enemies_;
};

}  // namespace ff

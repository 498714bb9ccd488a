// A trigger on the course that keeps its enemies hidden below the platforms until the player comes
// near, then raises them all at once. Its enemies are those under it in the hierarchy and those of
// the level world named in `enemyNames`.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ff {

class Enemy;

class RevealZone : public Cloneable<RevealZone> {
 public:
  std::vector<std::string> enemyNames;  // scene-set

  bool isRevealed() const { return isRevealed_; }
  const std::vector<Ref<Enemy>>& enemies() const { return enemies_; }

 protected:
  // Sizes the lists while the level is built, so the first activation's search allocates nothing.
  void OnCreate() override;
  void OnStart() override;
  void OnTriggerEnter(Collider& other) override;

 private:
  void Collect();
  // The enemies under the zone and those named by it, duplicates included, into found_.
  void Find();

  std::vector<Ref<Enemy>> enemies_;
  std::vector<Enemy*> found_;
  bool isRevealed_ = false;
};

}  // namespace ff

// Which kinematic bodies are at rest for a step. A kinematic body with no velocity and no angular
// velocity whose colliders' poses and settings have not changed since its pairs were last tested is
// at rest: it is not moved, its colliders lie in the rest grid for the step, and bodies that move
// meet it through that grid as they meet statics. A course strewn with resting pickups then costs
// nothing per pickup and step beyond a few compares.
#pragma once

#include <vector>

#include "platform/physics/StaticGrid.h"

namespace ff {

class BodyTable;

class RestTracker {
 public:
  explicit RestTracker(BodyTable& table) : table_(table) {}

  void Reserve(std::size_t bodies) {
    resting_.reserve(bodies);
    placed_.reserve(bodies);
  }
  StaticGrid& grid() { return grid_; }

  // Decides which bodies rest for step `step`; a static whose shape was taken for this step
  // (`changedStatics`, with the step each belongs to) wakes the resting bodies it may touch, so it
  // is met on the step's last sub-step as if they had moved.
  void Find(long long step, const std::vector<int>& changedStatics, float contactOffset);
  // Places the resting bodies' colliders in the rest grid, and takes the others out.
  void UpdateGrid();
  // After the step: what the next one compares against.
  void Record();
  bool resting(int bodySlot) const { return resting_[bodySlot] != 0; }
  // The collider leaves the rest grid (it left, or changed hands).
  void Drop(int colliderSlot);

 private:
  BodyTable& table_;
  std::vector<char> resting_;  // body slot: at rest for the whole of this step
  // Body slot: 1 when every collider in its list lies in the rest grid, 0 when none does. A collider
  // joins a list untested and out of the grid (so its body does not rest in the next step) and
  // leaves the grid as it leaves a list, so the flag holds between the passes that set it.
  std::vector<char> placed_;
  StaticGrid grid_;            // colliders of resting bodies, placed as they lie
};

}  // namespace ff

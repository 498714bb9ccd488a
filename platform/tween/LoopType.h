// How a looping tween starts its next cycle.
#pragma once

namespace ff {

enum class LoopType {
  Restart,      // every cycle runs from the start value to the end value again
  Yoyo,         // odd cycles run back from the end value to the start value
  Incremental,  // every cycle continues from where the previous one ended, by the same change
};

}  // namespace ff

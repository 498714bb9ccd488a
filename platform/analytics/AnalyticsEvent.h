// One analytics event as a sink keeps it: the name and the fields of the two events there are.
#pragma once

#include <string>

namespace ff {

struct AnalyticsEvent {
  std::string name;
  std::string level;
  // Only the game-finished event carries these two.
  bool levelCompleted = false;
  float score = 0.0f;

  bool operator==(const AnalyticsEvent&) const = default;
};

}  // namespace ff

// One finished session as a headless run reports it, one JSON line per session:
//   {"level":3,"layout":3,"result":"won","multiplier":5,"coins":7,"credited":35,"place":1,"seconds":41.2}
#pragma once

#include <string>

namespace ff::app {

struct SessionResult {
  int level = 0;
  int layout = 0;
  std::string result = "failed";
  int multiplier = 1;
  int coins = 0;
  int credited = 0;
  int place = 1;
  double seconds = 0.0;

  std::string ToJson() const;
  bool operator==(const SessionResult&) const = default;
};

}  // namespace ff::app

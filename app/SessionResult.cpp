// The result line's exact text: fixed key order, seconds to two decimals without trailing zeros.
#include "app/SessionResult.h"

#include <cmath>
#include <cstdio>
#include <string_view>

namespace ff::app {

// Any `result` other than "won" is written as "failed", so the text needs no escaping.
std::string SessionResult::ToJson() const {
  char seconds_text[32];
  // JSON has no NaN or infinity, so such a time is written as 0.
  std::snprintf(seconds_text, sizeof seconds_text, "%.2f", std::isfinite(seconds) ? seconds : 0.0);
  // Zeros go first, then a bare point: "41.20" becomes "41.2", "100.00" becomes "100." and then
  // "100". The point stops the loop before the whole digits.
  std::string_view s(seconds_text);
  while (s.size() > 1 && s.back() == '0') s.remove_suffix(1);
  if (s.back() == '.') s.remove_suffix(1);
  std::string out = "{\"level\":" + std::to_string(level) + ",\"layout\":" + std::to_string(layout) +
                    ",\"result\":\"" + (result == "won" ? "won" : "failed") + "\",\"multiplier\":" +
                    std::to_string(multiplier) + ",\"coins\":" + std::to_string(coins) +
                    ",\"credited\":" + std::to_string(credited) + ",\"place\":" + std::to_string(place) +
                    ",\"seconds\":" + std::string(s) + "}";
  return out;
}

}  // namespace ff::app

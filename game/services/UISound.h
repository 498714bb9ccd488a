// The interface's sounds.
#pragma once

namespace ff {

enum class UISound : int {
  Button = 0,
  Next = 1,
  Previous = 2,
  CoinSpent = 3,
};

}  // namespace ff

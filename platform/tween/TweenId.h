// A tween's identity: a slot index and a generation. Index 0 is null; a finished or killed tween's
// slot gets a new generation, so an old id stops resolving instead of reaching a reused slot.
#pragma once

#include <cstdint>

namespace ff {

struct TweenId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  friend bool operator==(const TweenId&, const TweenId&) = default;
};

}  // namespace ff

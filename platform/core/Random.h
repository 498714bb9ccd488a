// The engine's one seeded random generator (PCG32), identical on every platform, so a seed fixes a run.
// Integer ranges exclude the maximum; float ranges include both ends.
#pragma once

#include <cstdint>

namespace ff {

class Random {
 public:
  explicit Random(std::uint64_t seed = 0) { Seed(seed); }

  void Seed(std::uint64_t seed);
  std::uint32_t NextU32();

  // [min, max); returns min when max <= min.
  int Range(int min, int max);
  // [min, max], both ends reachable; the ends may come in either order.
  float Range(float min, float max);
  // [0, 1]
  float Value();

 private:
  std::uint64_t state_ = 0;
  std::uint64_t inc_ = 0;
};

}  // namespace ff

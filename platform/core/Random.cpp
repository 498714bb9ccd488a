// PCG32 (XSH RR) with unbiased bounded integers.
#include "platform/core/Random.h"

namespace ff {

void Random::Seed(std::uint64_t seed) {
  state_ = 0;
  inc_ = (seed << 1u) | 1u;
  NextU32();
  state_ += 0x853c49e6748fea9bULL ^ seed;
  NextU32();
}

std::uint32_t Random::NextU32() {
  const std::uint64_t old = state_;
  state_ = old * 6364136223846793005ULL + inc_;
  const auto xorshifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
  const auto rot = static_cast<std::uint32_t>(old >> 59u);
  return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - min);
  // Lemire-free rejection: drop the top values that would bias the modulo.
  const std::uint32_t limit = static_cast<std::uint32_t>(-span) % span;
  std::uint32_t r;
  do {
    r = NextU32();
  } while (r < limit);
  return static_cast<int>(static_cast<std::int64_t>(min) + r % span);
}

float Random::Value() {
  // 24 random bits over 2^24 - 1 makes both 0 and 1 reachable.
  return static_cast<float>(NextU32() >> 8u) / 16777215.0f;
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace ff

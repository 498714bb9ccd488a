// How a rewarded ad ended: only an ad watched to the end earns the reward.
#pragma once

#include <string_view>

namespace ff {

enum class RewardedAdOutcome { Watched, Skipped, Failed };

constexpr std::string_view RewardedAdOutcomeName(RewardedAdOutcome outcome) {
  switch (outcome) {
    case RewardedAdOutcome::Watched: return "watched";
    case RewardedAdOutcome::Skipped: return "skipped";
    case RewardedAdOutcome::Failed: return "failed";
  }
  return "failed";
}

}  // namespace ff

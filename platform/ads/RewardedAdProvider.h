// What shows a rewarded ad: on the web, the ad network of the page that embeds the game. The game
// never talks to one directly; it asks RewardedAds, which owns the provider.
#pragma once

#include <functional>

#include "platform/ads/RewardedAdOutcome.h"

namespace ff {

class RewardedAdProvider {
 public:
  using Answer = std::function<void(RewardedAdOutcome)>;

  virtual ~RewardedAdProvider() = default;

  // Whether an ad can be asked for now.
  virtual bool Available() const = 0;
  // Shows one ad and calls `answer` once when it is over: at once or many frames later. Calling it
  // again, or after the service has gone, does nothing.
  virtual void Show(Answer answer) = 0;

 protected:
  RewardedAdProvider() = default;
  RewardedAdProvider(const RewardedAdProvider&) = default;
  RewardedAdProvider& operator=(const RewardedAdProvider&) = default;
};

}  // namespace ff

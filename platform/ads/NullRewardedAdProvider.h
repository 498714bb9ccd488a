// No ads: the desktop, headless runs and a page that no host has given an ad network to.
#pragma once

#include "platform/ads/RewardedAdProvider.h"

namespace ff {

class NullRewardedAdProvider final : public RewardedAdProvider {
 public:
  bool Available() const override { return false; }
  void Show(Answer answer) override;
};

}  // namespace ff

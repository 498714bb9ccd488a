// The provider that has nothing to show.
#include "platform/ads/NullRewardedAdProvider.h"

namespace ff {

void NullRewardedAdProvider::Show(Answer answer) {
  if (answer) answer(RewardedAdOutcome::Failed);
}

}  // namespace ff

// One rewarded ad at a time, with the game held still until its answer.
#include "platform/ads/RewardedAds.h"

#include <utility>

#include "platform/ads/NullRewardedAdProvider.h"
#include "platform/core/Engine.h"

namespace ff {

RewardedAds::RewardedAds(Engine& engine) : engine_(engine), provider_(std::make_unique<NullRewardedAdProvider>()) {}

RewardedAds::~RewardedAds() = default;

RewardedAds& RewardedAds::Of(Engine& engine) { return engine.Service<RewardedAds>(); }

void RewardedAds::UseProvider(std::unique_ptr<RewardedAdProvider> provider) {
  provider_ = provider ? std::move(provider) : std::make_unique<NullRewardedAdProvider>();
  // The old provider's answer can no longer come: the game must not wait for it.
  if (request_ && !request_->outcome) request_->outcome = RewardedAdOutcome::Failed;
}

bool RewardedAds::available() const { return provider_->Available(); }

bool RewardedAds::Show(Done done) {
  if (request_ || !provider_->Available()) return false;
  auto request = std::make_shared<Request>();
  request->done = std::move(done);
  request_ = request;
  scaleBefore_ = engine_.time().Scale();
  engine_.time().SetScale(0.0f);
  std::weak_ptr<Request> weak = request;
  provider_->Show([weak](RewardedAdOutcome outcome) {
    // A second answer, or one for a request given up, changes nothing.
    if (auto r = weak.lock(); r && !r->outcome) r->outcome = outcome;
  });
  return true;
}

void RewardedAds::AfterRoutines(float, float) {
  if (!request_ || !request_->outcome) return;
  std::shared_ptr<Request> request = std::move(request_);
  request_ = nullptr;
  Resume();
  if (request->done) request->done(*request->outcome);
}

void RewardedAds::Resume() { engine_.time().SetScale(scaleBefore_); }

}  // namespace ff

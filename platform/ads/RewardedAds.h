// The engine's rewarded ads: one ad at a time, shown by the installed provider (none by default).
// While an ad runs the game stands still: the time scale is 0, so no game time, physics step or
// game-time tween moves; the front-end silences the sound (it sees showing()). The answer reaches
// the game inside a frame, the first one after the provider gave it, never from the provider's call.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "platform/ads/RewardedAdOutcome.h"
#include "platform/ads/RewardedAdProvider.h"
#include "platform/core/EngineSystem.h"

namespace ff {

class Engine;

class RewardedAds final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterRoutines, SystemPriority::Ads}; }
  using Done = std::function<void(RewardedAdOutcome)>;

  explicit RewardedAds(Engine& engine);
  ~RewardedAds() override;
  RewardedAds(const RewardedAds&) = delete;
  RewardedAds& operator=(const RewardedAds&) = delete;

  // engine.Service<RewardedAds>(), with the null provider until another is installed.
  static RewardedAds& Of(Engine& engine);

  // Replaces the provider. An ad of the old one that is still running counts as failed.
  void UseProvider(std::unique_ptr<RewardedAdProvider> provider);

  bool available() const;
  // From the request until its answer has been handed to the game.
  bool showing() const { return request_ != nullptr; }

  // Asks for an ad. Returns false, and never calls `done`, when no ad can be shown or one is showing
  // already. Otherwise the game stands still until `done` runs with the outcome.
  bool Show(Done done);

  void AfterRoutines(float deltaTime, float realDelta) override;

 private:
  struct Request {
    Done done;
    std::optional<RewardedAdOutcome> outcome;
  };

  void Resume();

  Engine& engine_;
  std::unique_ptr<RewardedAdProvider> provider_;
  // Shared with the provider's answer, which may come after the request was given up.
  std::shared_ptr<Request> request_;
  float scaleBefore_ = 1.0f;
};

}  // namespace ff

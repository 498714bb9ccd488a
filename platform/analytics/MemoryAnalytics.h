// Analytics that only remember the events, in order: tests, and runs with nowhere to send them.
#pragma once

#include <string_view>
#include <vector>

#include "platform/analytics/AnalyticsEvent.h"
#include "platform/analytics/AnalyticsService.h"

namespace ff {

class MemoryAnalytics final : public AnalyticsService {
 public:
  void GameStarted(std::string_view level) override;
  void GameFinished(bool levelCompleted, float score, std::string_view level) override;

  const std::vector<AnalyticsEvent>& events() const { return events_; }
  void Clear() { events_.clear(); }

 private:
  std::vector<AnalyticsEvent> events_;
};

}  // namespace ff

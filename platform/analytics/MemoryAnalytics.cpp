// Recording sink.
#include "platform/analytics/MemoryAnalytics.h"

#include <string>

namespace ff {

// Each call appends one event in call order, copying the level text so the caller's view need not
// outlive the call.
void MemoryAnalytics::GameStarted(std::string_view level) {
  events_.push_back(AnalyticsEvent{std::string(GameStartedEvent), std::string(level), false, 0.0f});
}

void MemoryAnalytics::GameFinished(bool levelCompleted, float score, std::string_view level) {
  events_.push_back(AnalyticsEvent{std::string(GameFinishedEvent), std::string(level), levelCompleted, score});
}

}  // namespace ff

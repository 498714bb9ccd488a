// The publisher's analytics as the game sees them: a level was started, a level was finished.
// The game passes the values and relies on nothing that a sink does with them.
#pragma once

#include <memory>
#include <string_view>

namespace ff {

class Engine;

class AnalyticsService {
 public:
  static constexpr std::string_view GameStartedEvent = "game_started";
  static constexpr std::string_view GameFinishedEvent = "game_finished";

  virtual ~AnalyticsService() = default;

  // `level` is the level number as decimal text.
  virtual void GameStarted(std::string_view level) = 0;
  virtual void GameFinished(bool levelCompleted, float score, std::string_view level) = 0;

  // The engine owns `service` from now on and serves it as its AnalyticsService.
  static AnalyticsService& Install(Engine& engine, std::unique_ptr<AnalyticsService> service);
  // The engine's analytics; a MemoryAnalytics is installed when none was, so tests run as is.
  static AnalyticsService& Of(Engine& engine);

 protected:
  AnalyticsService() = default;
  AnalyticsService(const AnalyticsService&) = default;
  AnalyticsService& operator=(const AnalyticsService&) = default;
};

}  // namespace ff

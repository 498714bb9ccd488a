// Installing the engine's analytics sink.
#include "platform/analytics/AnalyticsService.h"

#include <utility>

#include "platform/analytics/MemoryAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Expect.h"

namespace ff {

namespace {

// The engine serves services by exact type; this owns the sink while it is served as the interface.
struct OwnedAnalytics {
  explicit OwnedAnalytics(std::unique_ptr<AnalyticsService> s) : service(std::move(s)) {}
  std::unique_ptr<AnalyticsService> service;
};

}  // namespace

AnalyticsService& AnalyticsService::Install(Engine& engine, std::unique_ptr<AnalyticsService> service) {
  Expect(service != nullptr, "AnalyticsService::Install: no service given");
  OwnedAnalytics& owned = engine.AddService<OwnedAnalytics>(std::move(service));
  engine.SetService<AnalyticsService>(*owned.service);
  return *owned.service;
}

AnalyticsService& AnalyticsService::Of(Engine& engine) {
  if (AnalyticsService* service = engine.FindService<AnalyticsService>()) return *service;
  return Install(engine, std::make_unique<MemoryAnalytics>());
}

}  // namespace ff

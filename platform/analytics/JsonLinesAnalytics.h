// Analytics written as JSON lines to analytics.jsonl in the data directory, one line per event,
// flushed at once so a killed game still leaves every event it sent:
//   {"event":"game_started","level":"5"}
//   {"event":"game_finished","level_completed":true,"score":1.0,"level":"4"}
#pragma once

#include <cstdio>
#include <iosfwd>
#include <string>
#include <string_view>

#include "platform/analytics/AnalyticsService.h"

namespace ff {

class JsonLinesAnalytics final : public AnalyticsService {
 public:
  static constexpr const char* FileName = "analytics.jsonl";

  // Appends to `directory`/analytics.jsonl, creating the directory. When the file cannot be opened
  // or written, one warning goes to `warnings` and the events are dropped: the game runs on.
  explicit JsonLinesAnalytics(const std::string& directory);
  JsonLinesAnalytics(const std::string& directory, std::ostream& warnings);
  ~JsonLinesAnalytics() override;
  JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
  JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

  void GameStarted(std::string_view level) override;
  void GameFinished(bool levelCompleted, float score, std::string_view level) override;

  const std::string& path() const { return path_; }
  bool isOpen() const { return file_ != nullptr; }

 private:
  void WriteLine(const std::string& line);
  void WarnOnce(const std::string& what);

  std::string path_;
  std::FILE* file_ = nullptr;
  std::ostream* warnings_ = nullptr;
  bool warned_ = false;
};

}  // namespace ff

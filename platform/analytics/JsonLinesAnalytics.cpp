// The JSON-lines analytics sink.
#include "platform/analytics/JsonLinesAnalytics.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <system_error>

namespace ff {

namespace {

// Levels arrive as text from the game; a byte sequence that is not UTF-8 must still give a valid
// line, so such bytes become U+FFFD rather than an exception in the middle of a level.
std::string Dump(const nlohmann::ordered_json& j) {
  return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(const std::string& directory) : JsonLinesAnalytics(directory, std::cerr) {}

JsonLinesAnalytics::JsonLinesAnalytics(const std::string& directory, std::ostream& warnings)
    : warnings_(&warnings) {
  const std::filesystem::path dir(directory);
  path_ = (dir / FileName).string();
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    WarnOnce("cannot create " + directory + ": " + ec.message());
    return;
  }
  file_ = std::fopen(path_.c_str(), "ab");
  if (!file_) WarnOnce("cannot open " + path_ + ": " + std::strerror(errno));
}

JsonLinesAnalytics::~JsonLinesAnalytics() {
  if (file_) std::fclose(file_);
}

void JsonLinesAnalytics::GameStarted(std::string_view level) {
  nlohmann::ordered_json j;
  j["event"] = GameStartedEvent;
  j["level"] = level;
  WriteLine(Dump(j));
}

void JsonLinesAnalytics::GameFinished(bool levelCompleted, float score, std::string_view level) {
  nlohmann::ordered_json j;
  j["event"] = GameFinishedEvent;
  j["level_completed"] = levelCompleted;
  j["score"] = score;
  j["level"] = level;
  WriteLine(Dump(j));
}

void JsonLinesAnalytics::WriteLine(const std::string& line) {
  if (!file_) return;
  const bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() && std::fputc('\n', file_) != EOF &&
                  std::fflush(file_) == 0;
  if (!ok) WarnOnce("cannot write to " + path_ + ": " + std::strerror(errno));
}

void JsonLinesAnalytics::WarnOnce(const std::string& what) {
  if (warned_) return;
  warned_ = true;
  *warnings_ << "featherfall: warning: analytics events are dropped: " << what << '\n';
  warnings_->flush();
}

}  // namespace ff

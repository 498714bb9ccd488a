// The game's side of the page's host: rewarded ads, analytics and the lifecycle calls, each passed to
// app/WebHost.js as JSON text.
#include "app/WebHost.h"

#include <emscripten/emscripten.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>


#include "platform/ads/RewardedAds.h"
#include "platform/analytics/AnalyticsService.h"
#include "platform/core/Engine.h"

// The page side (app/WebHost.js).
extern "C" {
void ff_host_init(const char* version);
int ff_host_has_ads();
void ff_host_show_ad();
void ff_host_notify(const char* hook, const char* json);
void ff_host_event(const char* json);
}

namespace ff::app {

namespace {

WebHost* host = nullptr;

// The few values sent are numbers, flags and short texts of the game's own; text is escaped all the
// same, so nothing the game names can break the JSON.
std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char buf[8];
      std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(static_cast<unsigned char>(c)));
      out += buf;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

std::string Number(double value) {
  if (!std::isfinite(value)) return "null";
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.6g", value);
  return buf;
}

const char* Flag(bool value) { return value ? "true" : "false"; }

// The host's ad network: one ad at a time, answered through ff_host_ad_answer.
class HostAds final : public RewardedAdProvider {
 public:
  bool Available() const override { return ff_host_has_ads() != 0; }
  void Show(Answer answer) override {
    pending_ = std::move(answer);
    ff_host_show_ad();
  }
  void Answered(RewardedAdOutcome outcome) {
    Answer answer = std::move(pending_);
    pending_ = nullptr;
    if (answer) answer(outcome);
  }

 private:
  Answer pending_;
};

HostAds* ads = nullptr;

// The two analytics events go to the host's collector (when it has one) through the page's queue.
class HostAnalytics final : public AnalyticsService {
 public:
  void GameStarted(std::string_view level) override {
    const std::string j = "{\"event\":" + Quote(GameStartedEvent) + ",\"level\":" + Quote(level) + "}";
    ff_host_event(j.c_str());
  }
  void GameFinished(bool levelCompleted, float score, std::string_view level) override {
    const std::string j = "{\"event\":" + Quote(GameFinishedEvent) + ",\"level_completed\":" + Flag(levelCompleted) +
                          ",\"score\":" + Number(score) + ",\"level\":" + Quote(level) + "}";
    ff_host_event(j.c_str());
  }
};

}  // namespace

WebHost::WebHost(Engine& engine) : engine_(engine) {
  host = this;
  ff_host_init(FF_VERSION);
  auto provider = std::make_unique<HostAds>();
  ads = provider.get();
  RewardedAds::Of(engine).UseProvider(std::move(provider));
  AnalyticsService::Install(engine, std::make_unique<HostAnalytics>());
  engine.Service<EventLog>().AddListener([this](const EventLog::Event& e) { OnEvent(e); });
}

void WebHost::OnEvent(const EventLog::Event& e) {
  if (e.name == "scene_state") {
    inGame_ = e.String("state") == "InGame";
    UpdateGameplay(inGame_ ? "level_start" : "result");
  } else if (e.name == "session_end") {
    const std::string fields = "\"level\":" + std::to_string(e.Int("level")) +
                               ",\"result\":" + Quote(e.String("result")) +
                               ",\"coins\":" + std::to_string(e.Int("coins")) +
                               ",\"multiplier\":" + std::to_string(e.Int("multiplier")) +
                               ",\"credited\":" + std::to_string(e.Int("credited")) +
                               ",\"rewarded\":" + Flag(e.Bool("rewarded")) +
                               ",\"seconds\":" + Number(e.Float("seconds"));
    ff_host_notify("levelEnd", ("{" + fields + "}").c_str());
    ff_host_event(("{\"event\":\"session_end\"," + fields + "}").c_str());
  }
}

// The host hears of play only while it can be seen and is not held by the host itself.
void WebHost::UpdateGameplay(const char* reason) {
  const bool now = inGame_ && visible_ && !paused_;
  if (now == gameplay_) return;
  gameplay_ = now;
  ff_host_notify(now ? "gameplayStart" : "gameplayStop", Quote(reason).c_str());
}

void WebHost::SetPaused(bool paused) {
  paused_ = paused;
  UpdateGameplay(paused ? "paused" : "resumed");
}

void WebHost::SetMuted(bool muted) { muted_ = muted; }

void WebHost::SetVisible(bool visible) {
  visible_ = visible;
  UpdateGameplay(visible ? "visible" : "hidden");
}

void WebHost::GameReady() { ff_host_notify("gameReady", "null"); }

bool WebHost::HoldsSound() const { return muted_ || RewardedAds::Of(engine_).showing(); }

}  // namespace ff::app

// The page's answer to ff_host_show_ad: 0 watched to the end, 1 not (closed early), 2 failed.
extern "C" EMSCRIPTEN_KEEPALIVE void ff_host_ad_answer(int outcome) {
  if (ff::app::ads == nullptr) return;
  ff::app::ads->Answered(outcome == 0   ? ff::RewardedAdOutcome::Watched
                         : outcome == 1 ? ff::RewardedAdOutcome::Skipped
                                        : ff::RewardedAdOutcome::Failed);
}

// The host's setPaused / setMuted.
extern "C" EMSCRIPTEN_KEEPALIVE void ff_host_set_paused(int paused) {
  if (ff::app::host != nullptr) ff::app::host->SetPaused(paused != 0);
}
extern "C" EMSCRIPTEN_KEEPALIVE void ff_host_set_muted(int muted) {
  if (ff::app::host != nullptr) ff::app::host->SetMuted(muted != 0);
}

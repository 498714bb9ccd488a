// The player record over the engine's key-value store.
#include "game/services/PlayerPreferences.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/TextSink.h"
#include "platform/store/StoreFactory.h"

namespace ff {

namespace {

constexpr int MaxInt = std::numeric_limits<int>::max();

// a + b kept within [lo, hi], computed wide so that it never overflows.
int SaturatingAdd(int a, int b, int lo = 0, int hi = MaxInt) {
  const long long sum = static_cast<long long>(a) + b;
  return static_cast<int>(std::clamp<long long>(sum, lo, hi));
}

}  // namespace

PlayerPreferences& PlayerPreferences::Instance() { return Engine::Current().Service<PlayerPreferences>(); }

// The game's warnings go to the standard error stream, where the store's own warnings go.
PlayerPreferences::PlayerPreferences(Engine& engine) : PlayerPreferences(engine, TextSink::StandardError()) {}

PlayerPreferences::PlayerPreferences(Engine& engine, TextSink& warnings) : store_(StoreFactory::Of(engine)) {
  BringIntoRange(warnings);
  coins_ = GetCoins();
  launchCount_ = SaturatingAdd(store_.GetInt(LAUNCH_COUNT, 0), 1);
  store_.SetInt(LAUNCH_COUNT, launchCount_);
}

// A record written by an older or a broken build, or edited by hand, may hold a level of 0 (which
// has no layout) or a balance at the top of the int range; either stopped the game before.
void PlayerPreferences::BringIntoRange(TextSink& warnings) {
  struct Range {
    std::string_view key;
    int lo, hi;
  };
  const Range ranges[] = {{LEVEL, 1, MaxLevel},    {COIN, 0, MaxInt},         {WIN_COUNT, 0, MaxInt},
                          {LOSE_COUNT, 0, MaxInt}, {LAUNCH_COUNT, 0, MaxInt}};
  std::string repaired;
  for (const Range& r : ranges) {
    if (!store_.HasKey(r.key)) continue;
    const int stored = store_.GetInt(r.key, r.lo);
    const int kept = std::clamp(stored, r.lo, r.hi);
    if (kept == stored) continue;
    store_.SetInt(r.key, kept);
    repaired += (repaired.empty() ? "" : ", ") + std::string(r.key) + " " + std::to_string(stored) + " -> " +
                std::to_string(kept);
  }
  if (repaired.empty()) return;
  warnings << "featherfall: warning: the player record held values out of range and keeps them in range ("
           << repaired << ")\n";
}

// At shutdown the result is still committed, but its reports are dropped: the scene that asked for
// them is gone, and so may be the services they would report to.
PlayerPreferences::~PlayerPreferences() {
  afterSessionResult_.clear();
  sessionResult_.reset();
}

int PlayerPreferences::GetCoins() const { return std::max(0, store_.GetInt(COIN, 0)); }

void PlayerPreferences::UpdateCoins(int count) {
  count = std::max(0, count);
  store_.SetInt(COIN, count);
  coins_ = count;
}

void PlayerPreferences::GainCoins(int count) { UpdateCoins(SaturatingAdd(coins_, count)); }

int PlayerPreferences::GetLevel() const { return std::clamp(store_.GetInt(LEVEL, 1), 1, MaxLevel); }

void PlayerPreferences::IncreaseLevel() { store_.SetInt(LEVEL, SaturatingAdd(GetLevel(), 1, 1, MaxLevel)); }

int PlayerPreferences::GetWinCount() const { return std::max(0, store_.GetInt(WIN_COUNT, 0)); }

void PlayerPreferences::IncreaseWinCount() {
  store_.SetInt(WIN_COUNT, SaturatingAdd(GetWinCount(), 1));
  CommitSessionResult();
}

int PlayerPreferences::GetLoseCount() const { return std::max(0, store_.GetInt(LOSE_COUNT, 0)); }

void PlayerPreferences::IncreaseLoseCount() {
  store_.SetInt(LOSE_COUNT, SaturatingAdd(GetLoseCount(), 1));
  CommitSessionResult();
}

void PlayerPreferences::UpdatePlayerName(std::string_view newName) { store_.SetString(PLAYER_NAME, newName); }

std::string PlayerPreferences::GetPlayerName() const {
  std::string name = store_.GetString(PLAYER_NAME, "");
  return name.empty() ? std::string("Player") : name;
}

void PlayerPreferences::UpdateActiveSkin(int index) {
  store_.SetInt(ACTIVE_SKIN, index);
  selectedSkinIndex_ = index;
}

void PlayerPreferences::BeginSessionResult() {
  if (!sessionResult_) sessionResult_.emplace(store_);
}

void PlayerPreferences::AfterSessionResult(std::function<void()> report) {
  if (sessionResult_) {
    afterSessionResult_.push_back(std::move(report));
  } else {
    report();
  }
}

void PlayerPreferences::AfterLateUpdate(float) { CommitSessionResult(); }

void PlayerPreferences::CommitSessionResult() {
  if (!sessionResult_) return;
  sessionResult_.reset();
  // A report may open the next result; it must not find this one's reports still queued.
  std::vector<std::function<void()>> reports = std::move(afterSessionResult_);
  afterSessionResult_.clear();
  for (const auto& report : reports) report();
}

}  // namespace ff

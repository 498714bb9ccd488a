// The player record over the engine's key-value store.
#include "game/services/PlayerPreferences.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/store/StoreFactory.h"

namespace ff {

PlayerPreferences& PlayerPreferences::Instance() { return Engine::Current().Service<PlayerPreferences>(); }

PlayerPreferences::PlayerPreferences(Engine& engine) : store_(StoreFactory::Of(engine)) {
  coins_ = GetCoins();
  launchCount_ = store_.GetInt(LAUNCH_COUNT, 0) + 1;
  store_.SetInt(LAUNCH_COUNT, launchCount_);
}

// At shutdown the result is still committed, but its reports are dropped: the scene that asked for
// them is gone, and so may be the services they would report to.
PlayerPreferences::~PlayerPreferences() {
  afterSessionResult_.clear();
  sessionResult_.reset();
}

int PlayerPreferences::GetCoins() const { return store_.GetInt(COIN, 0); }

void PlayerPreferences::UpdateCoins(int count) {
  store_.SetInt(COIN, count);
  coins_ = count;
}

void PlayerPreferences::GainCoins(int count) { UpdateCoins(coins_ + count); }

int PlayerPreferences::GetLevel() const { return store_.GetInt(LEVEL, 1); }

void PlayerPreferences::IncreaseLevel() { store_.SetInt(LEVEL, GetLevel() + 1); }

int PlayerPreferences::GetWinCount() const { return store_.GetInt(WIN_COUNT, 0); }

void PlayerPreferences::IncreaseWinCount() {
  store_.SetInt(WIN_COUNT, GetWinCount() + 1);
  CommitSessionResult();
}

int PlayerPreferences::GetLoseCount() const { return store_.GetInt(LOSE_COUNT, 0); }

void PlayerPreferences::IncreaseLoseCount() {
  store_.SetInt(LOSE_COUNT, GetLoseCount() + 1);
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

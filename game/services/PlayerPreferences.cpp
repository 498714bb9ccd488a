// The player record over the engine's key-value store.
#include "game/services/PlayerPreferences.h"

#include "platform/core/Engine.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/StoreFactory.h"

namespace ff {

PlayerPreferences& PlayerPreferences::Instance() { return Engine::Current().Service<PlayerPreferences>(); }

PlayerPreferences::PlayerPreferences(Engine& engine) : store_(StoreFactory::Of(engine)) {
  coins_ = GetCoins();
  launchCount_ = store_.GetInt(LAUNCH_COUNT, 0) + 1;
  store_.SetInt(LAUNCH_COUNT, launchCount_);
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

void PlayerPreferences::IncreaseWinCount() { store_.SetInt(WIN_COUNT, GetWinCount() + 1); }

int PlayerPreferences::GetLoseCount() const { return store_.GetInt(LOSE_COUNT, 0); }

void PlayerPreferences::IncreaseLoseCount() { store_.SetInt(LOSE_COUNT, GetLoseCount() + 1); }

void PlayerPreferences::UpdatePlayerName(std::string_view newName) { store_.SetString(PLAYER_NAME, newName); }

std::string PlayerPreferences::GetPlayerName() const {
  std::string name = store_.GetString(PLAYER_NAME, "");
  return name.empty() ? std::string("Player") : name;
}

void PlayerPreferences::UpdateActiveSkin(int index) {
  store_.SetInt(ACTIVE_SKIN, index);
  selectedSkinIndex_ = index;
}

}  // namespace ff

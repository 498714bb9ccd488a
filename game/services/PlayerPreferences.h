// The persistent player record: level reached, coin balance, launch / win / loss counters, name and
// skin. One per engine, created on the first Instance() call; every value lives in the engine's
// KeyValueStore, and only the coin balance, the launch count and the skin index are kept in memory.
#pragma once

#include <string>
#include <string_view>

namespace ff {

class Engine;
class KeyValueStore;

class PlayerPreferences {
 public:
  static constexpr std::string_view COIN = "coin";
  static constexpr std::string_view LEVEL = "level";
  static constexpr std::string_view WIN_COUNT = "win_count";
  static constexpr std::string_view LOSE_COUNT = "lose_count";
  static constexpr std::string_view ACTIVE_SKIN = "active_skin";
  static constexpr std::string_view LAUNCH_COUNT = "launch_count";
  static constexpr std::string_view PLAYER_NAME = "player_name";

  // The current engine's record. The first call of a run counts the launch.
  static PlayerPreferences& Instance();

  // Reads the coins and counts this launch in `engine`'s store (a MemoryStore when it has none).
  explicit PlayerPreferences(Engine& engine);
  PlayerPreferences(const PlayerPreferences&) = delete;
  PlayerPreferences& operator=(const PlayerPreferences&) = delete;

  int coins() const { return coins_; }
  int selectedSkinIndex() const { return selectedSkinIndex_; }
  int launchCount() const { return launchCount_; }

  int GetCoins() const;
  void UpdateCoins(int count);
  void GainCoins(int count);

  int GetLevel() const;
  void IncreaseLevel();

  int GetWinCount() const;
  void IncreaseWinCount();
  int GetLoseCount() const;
  void IncreaseLoseCount();

  void UpdatePlayerName(std::string_view newName);
  // "Player" when no name, or an empty one, is stored.
  std::string GetPlayerName() const;

  void UpdateActiveSkin(int index);

 private:
  KeyValueStore& store_;
  int coins_ = 0;
  // Deliberately not loaded from the store: a run starts with skin 0.
  int selectedSkinIndex_ = 0;
  int launchCount_ = 0;
};

}  // namespace ff

// The persistent player record: level reached, coin balance, launch / win / loss counters, name and
// skin. One per engine, created on the first Instance() call; every value lives in the engine's
// KeyValueStore, and only the coin balance, the launch count and the skin index are kept in memory.
// A session's result (its coin credit, the level-up, the win or loss count) is written as one batch,
// so a crash never credits a session's coins without its level-up or the other way round.
//
// Whatever the store holds, the record hands out and stores only values in range: the level from 1
// to MaxLevel, the balance and the counters from 0, every sum saturating at the top instead of
// wrapping round. A launch that finds a value out of range stores it brought into range and says so
// in one warning line; the other values are kept as they are.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/core/TextSink.h"
#include "platform/store/KeyValueStore.h"

namespace ff {

class Engine;

class PlayerPreferences final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterLateUpdate, SystemPriority::GameSystems}; }
  static constexpr std::string_view COIN = "coin";
  static constexpr std::string_view LEVEL = "level";
  static constexpr std::string_view WIN_COUNT = "win_count";
  static constexpr std::string_view LOSE_COUNT = "lose_count";
  static constexpr std::string_view ACTIVE_SKIN = "active_skin";
  static constexpr std::string_view LAUNCH_COUNT = "launch_count";
  static constexpr std::string_view PLAYER_NAME = "player_name";

  // The highest level: the last boss level whose block of five on the level map still has whole
  // numbers (2147483645 is a multiple of five, two below the largest int).
  static constexpr int MaxLevel = 2147483645;

  // The current engine's record. The first call of a run counts the launch.
  static PlayerPreferences& Instance();

  // Reads the coins and counts this launch in `engine`'s store (a MemoryStore when it has none).
  // Stored values out of range are brought into range first, with one line on `warnings`.
  explicit PlayerPreferences(Engine& engine);
  PlayerPreferences(Engine& engine, TextSink& warnings);
  ~PlayerPreferences() override;
  PlayerPreferences(const PlayerPreferences&) = delete;
  PlayerPreferences& operator=(const PlayerPreferences&) = delete;

  int coins() const { return coins_; }
  int selectedSkinIndex() const { return selectedSkinIndex_; }
  int launchCount() const { return launchCount_; }

  int GetCoins() const;
  // A count below 0 is stored as 0.
  void UpdateCoins(int count);
  // The sum saturates: a balance never passes the largest int.
  void GainCoins(int count);

  // From 1 to MaxLevel, whatever the store holds.
  int GetLevel() const;
  // Stays at MaxLevel once there.
  void IncreaseLevel();

  int GetWinCount() const;
  void IncreaseWinCount();
  int GetLoseCount() const;
  void IncreaseLoseCount();

  void UpdatePlayerName(std::string_view newName);
  // "Player" when no name, or an empty one, is stored.
  std::string GetPlayerName() const;

  void UpdateActiveSkin(int index);

  // --- a session's result, stored all together or not at all
  // Opens the batch that the closing session writes its result in: the coin credit first, then the
  // level-up and the win or loss count that level progression writes after it. The win or loss
  // count is the last write of every result and commits the batch; whatever is still open when the
  // frame's late phase ends (a session closed with no outcome to record) is committed then. Opening
  // it again while it is open changes nothing.
  void BeginSessionResult();
  bool writingSessionResult() const { return sessionResult_.has_value(); }
  // Runs `report` as soon as the open result is committed, or at once when none is open. An event
  // that says a value was stored goes through here, so the events log never claims a write that a
  // crash could still take back. Reports run in the order they were given.
  void AfterSessionResult(std::function<void()> report);

  void AfterLateUpdate(float deltaTime) override;

 private:
  void BringIntoRange(TextSink& warnings);
  void CommitSessionResult();

  KeyValueStore& store_;
  std::optional<KeyValueStore::Batch> sessionResult_;
  std::vector<std::function<void()>> afterSessionResult_;
  int coins_ = 0;
  // Deliberately not loaded from the store: a run starts with skin 0.
  int selectedSkinIndex_ = 0;
  int launchCount_ = 0;
};

}  // namespace ff

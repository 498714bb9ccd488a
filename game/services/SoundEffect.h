// The game's sound effects, by the values the rest of the game passes around.
#pragma once

namespace ff {

enum class SoundEffect : int {
  CoinCollect = 0,
  WeaponCollect = 1,
  FinishLine = 2,
  Success = 3,
  Death = 4,
  Flying = 5,
  Multiplier = 6,
  WingAdd = 7,
  FallDeath = 8,
  ColorBlob = 9,
  SpeedBoost = 10,
  CollectA = 11,
  CollectB = 12,
  Flap1 = 13,
  Flap2 = 14,
};

}  // namespace ff

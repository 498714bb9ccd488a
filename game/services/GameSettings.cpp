// The settings over the player record's store.
#include "game/services/GameSettings.h"

#include "game/services/EventLog.h"
#include "platform/core/Engine.h"
#include "platform/store/StoreFactory.h"

namespace ff {

GameSettings::GameSettings(Engine& engine)
    : engine_(engine),
      store_(StoreFactory::Of(engine)),
      sound_(Read(SOUND_ON)),
      vibration_(Read(VIBRATION_ON)),
      ghost_(Read(GHOST_ON)) {}

GameSettings& GameSettings::Of(Engine& engine) { return engine.Service<GameSettings>(); }

// Anything but a stored 0 is on: a damaged value never silences the game for good.
bool GameSettings::Read(std::string_view key) const { return store_.GetInt(key, 1) != 0; }

void GameSettings::Write(std::string_view key, bool& kept, bool on) {
  if (kept == on) return;
  store_.SetInt(key, on ? 1 : 0);
  kept = on;
  engine_.Service<EventLog>().Record(
      "settings", {{"sound", soundOn()}, {"vibration", vibrationOn()}, {"ghost", ghostOn()}});
}

}  // namespace ff

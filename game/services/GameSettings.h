// The player's choices from the settings panel: sound, vibration and the ghost of the best run. They
// live in the player record beside its other values, under keys of their own, and apply from the
// moment they are set; a key never written reads as on.
#pragma once

#include <string_view>


namespace ff {

class Engine;
class KeyValueStore;

class GameSettings final {
 public:
  static constexpr std::string_view SOUND_ON = "sound_on";
  static constexpr std::string_view VIBRATION_ON = "vibration_on";
  static constexpr std::string_view GHOST_ON = "ghost_on";

  explicit GameSettings(Engine& engine);

  static GameSettings& Of(Engine& engine);

  // Read once, on creation; the sound player asks on every step, so no store read stands behind it.
  bool soundOn() const { return sound_; }
  bool vibrationOn() const { return vibration_; }
  bool ghostOn() const { return ghost_; }
  // Each stores the choice at once and, when it changed, records a "settings" event with all three.
  void SetSoundOn(bool on) { Write(SOUND_ON, sound_, on); }
  void SetVibrationOn(bool on) { Write(VIBRATION_ON, vibration_, on); }
  void SetGhostOn(bool on) { Write(GHOST_ON, ghost_, on); }

 private:
  bool Read(std::string_view key) const;
  void Write(std::string_view key, bool& kept, bool on);

  Engine& engine_;
  KeyValueStore& store_;
  bool sound_, vibration_, ghost_;
};

}  // namespace ff

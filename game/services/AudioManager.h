// The game's one sound player, on the scene object tagged "AudioManager": loads every clip when it is
// created and plays them on six sources of its own object, each with a fixed role.
#pragma once

#include <map>

#include "game/services/GameAudio.h"
#include "game/services/SoundEffect.h"
#include "game/services/UISound.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Ref.h"

namespace ff {

class AudioManager : public Cloneable<AudioManager> {
 public:
  AudioManager() = default;
  // A copy loads and builds its own sources when it is created; it shares nothing with the original.
  AudioManager(const AudioManager& o) : Cloneable(o) {}

  // Once on the effect source, over anything it is already playing.
  void Play(SoundEffect effect, float volumeMultiplier = 1.0f, float pitchSet = 1.0f);
  // The same on the flap source, so flaps keep their own pitch.
  void PlayFlap(SoundEffect effect, float volumeMultiplier = 1.0f, float pitchSet = 1.0f);
  void Play(UISound sound);
  // Starts the looping flying sound at volume 1 unless it is playing (also while fading out).
  void PlayFlyingAudio();
  // Fades the flying sound out over a second, then stops it.
  void StopFlyingAudio();
  // The next of the two collect chimes; dropped while the previous one still sounds.
  void PlayWingCollectedAudio(float pitch = 1.0f);
  void PlayWingAddedAudio();
  // An effect's table entry: its clip and the volume it is played at.
  const GameAudio& Effect(SoundEffect effect) const { return _soundEffects.at(effect); }
  // Stops whatever sounds once sound has been switched off in the settings.
  void ApplySoundSetting();

 protected:
  void OnCreate() override;

 private:
  void AddEffect(SoundEffect effect, const char* path, float volume);
  void AddUISound(UISound sound, const char* path, float volume);
  AudioSource& AddSource(bool loop);
  bool Muted() const;

  Ref<AudioSource> _soundEffectSource;
  Ref<AudioSource> _soundEffectSourceFlap;
  Ref<AudioSource> _uiAudioSource;
  Ref<AudioSource> _flyingAudioSource;
  Ref<AudioSource> _wingAddedAudioSource;
  Ref<AudioSource> _wingCollectedAudioSource;
  std::map<SoundEffect, GameAudio> _soundEffects;
  std::map<UISound, GameAudio> _uiSounds;
};

}  // namespace ff

// Loading of the sound tables and the play rules of the special sources.
#include "game/services/AudioManager.h"

#include "game/services/GameSettings.h"
#include "game/services/ResourceLoader.h"
#include "platform/audio/AudioFade.h"
#include "platform/core/SceneObject.h"

namespace ff {

namespace {
// Loads sound clips with their volumes into two tables and plays them through six audio sources
// added to its own object. OnCreate has to run first, because the play methods look up the tables
// and use the sources without checking that they exist. Effects, flaps and interface sounds are
// one-shots, each group on a source of its own; the flying, wing-collected and wing-added sounds
// keep a clip on a dedicated source so that their playing state can be tested. Every play method
// first asks whether sound is off.
constexpr float FlyingFadeSeconds = 1.0f;
}

// A second entry for the same key would be ignored, since emplace keeps the first one.
void AudioManager::AddEffect(SoundEffect effect, const char* path, float volume) {
  _soundEffects.emplace(effect, GameAudio(ResourceLoader::LoadAudioClip(path), volume));
}

void AudioManager::AddUISound(UISound sound, const char* path, float volume) {
  _uiSounds.emplace(sound, GameAudio(ResourceLoader::LoadAudioClip(path), volume));
}

// The game object holds the component; the manager keeps only references to it. Play-on-awake is
// switched off so that a source stays silent until a play method starts it.
AudioSource& AudioManager::AddSource(bool loop) {
  AudioSource& s = gameObject().AddComponent<AudioSource>();
  s.SetPlayOnAwake(false);
  s.SetLoop(loop);
  return s;
}

void AudioManager::OnCreate() {
  // Tables first: a missing clip stops the loading here, before any source exists.
  AddEffect(SoundEffect::CoinCollect, "Sound/SFX/CoinPickup", 0.4f);
  AddEffect(SoundEffect::WeaponCollect, "Sound/SFX/WeaponCollect", 0.75f);
  AddEffect(SoundEffect::ColorBlob, "Sound/SFX/ColorBlob", 0.75f);
  AddEffect(SoundEffect::WingAdd, "Sound/SFX/WeaponAdd", 0.0f);
  AddEffect(SoundEffect::SpeedBoost, "Sound/SFX/SpeedBoost", 0.65f);
  AddEffect(SoundEffect::Flying, "Sound/SFX/Flying", 0.85f);
  AddEffect(SoundEffect::Multiplier, "Sound/SFX/Multiplier", 0.55f);
  AddEffect(SoundEffect::FinishLine, "Sound/SFX/FinishLine", 0.75f);
  AddEffect(SoundEffect::Death, "Sound/SFX/FailHit", 0.6f);
  AddEffect(SoundEffect::FallDeath, "Sound/SFX/FallDeath", 0.65f);
  AddEffect(SoundEffect::Success, "Sound/SFX/Success", 0.25f);
  AddEffect(SoundEffect::CollectA, "Sound/SFX/COL_A", 0.6f);
  AddEffect(SoundEffect::CollectB, "Sound/SFX/COL_B", 0.95f);
  AddEffect(SoundEffect::Flap1, "Sound/SFX/Flap1", 0.34f);
  AddEffect(SoundEffect::Flap2, "Sound/SFX/Flap2", 0.34f);

  AddUISound(UISound::Button, "Sound/SFX/ButtonChoice", 1.0f);
  AddUISound(UISound::Next, "Sound/SFX/Next", 0.2f);
  AddUISound(UISound::Previous, "Sound/SFX/Previous", 0.2f);
  AddUISound(UISound::CoinSpent, "Sound/SFX/CoinSpent", 0.3f);

  _soundEffectSource = AddSource(false);
  _soundEffectSourceFlap = AddSource(false);
  AudioSource& collected = AddSource(false);
  // The lookup throws for a missing key, so the table entries above have to be added before the
  // sources are set up.
  const GameAudio& collectA = _soundEffects.at(SoundEffect::CollectA);
  collected.SetClip(collectA.Clip());
  collected.SetVolume(collectA.Volume());
  _wingCollectedAudioSource = collected;
  _uiAudioSource = AddSource(false);
  AudioSource& flying = AddSource(true);
  // The looping source gets its clip once here, and PlayFlyingAudio only starts it.
  const GameAudio& fly = _soundEffects.at(SoundEffect::Flying);
  flying.SetClip(fly.Clip());
  flying.SetVolume(fly.Volume());
  _flyingAudioSource = flying;
  AudioSource& added = AddSource(false);
  const GameAudio& wingAdd = _soundEffects.at(SoundEffect::WingAdd);
  added.SetClip(wingAdd.Clip());
  added.SetVolume(wingAdd.Volume());
  _wingAddedAudioSource = added;
}

// With sound switched off no clip starts at all, rather than starting silent: nothing plays, so
// nothing is left sounding when it is switched back on.
bool AudioManager::Muted() const { return !GameSettings::Of(engine()).soundOn(); }

// Acts only when sound has just been found off; switching it on restarts nothing.
void AudioManager::ApplySoundSetting() {
  if (!Muted()) return;
  for (const Ref<AudioSource>& s : {_soundEffectSource, _soundEffectSourceFlap, _uiAudioSource, _flyingAudioSource,
                                     _wingAddedAudioSource, _wingCollectedAudioSource}) {
    // A source is empty until OnCreate has assigned it.
    if (!s) continue;
    // The fade is ended first so that it does not go on changing a source that has been stopped.
    AudioFade::Kill(*s);
    s->Stop();
  }
}

void AudioManager::Play(SoundEffect effect, float volumeMultiplier, float pitchSet) {
  if (Muted()) return;
  const GameAudio& a = _soundEffects.at(effect);
  // The source is shared, so the pitch is set on each call; otherwise the previous effect's pitch
  // would carry over. Volumes multiply: a table value of 0.4 with a multiplier of 0.5 plays at
  // 0.2.
  _soundEffectSource->SetPitch(pitchSet);
  _soundEffectSource->PlayOneShot(a.Clip(), a.Volume() * volumeMultiplier);
}

// A separate source lets flaps change pitch without touching the one used by other effects.
void AudioManager::PlayFlap(SoundEffect effect, float volumeMultiplier, float pitchSet) {
  if (Muted()) return;
  const GameAudio& a = _soundEffects.at(effect);
  _soundEffectSourceFlap->SetPitch(pitchSet);
  _soundEffectSourceFlap->PlayOneShot(a.Clip(), a.Volume() * volumeMultiplier);
}

void AudioManager::Play(UISound sound) {
  if (Muted()) return;
  const GameAudio& a = _uiSounds.at(sound);
  _uiAudioSource->PlayOneShot(a.Clip(), a.Volume());
}

void AudioManager::PlayFlyingAudio() {
  if (Muted()) return;
  AudioSource& flying = *_flyingAudioSource;
  if (flying.isPlaying()) return;
  // A fade still pending from the last landing would stop the sound that is about to start.
  AudioFade::Kill(flying);
  flying.Play();
  // The last fade-out took the volume down to 0, so without this the next flight would be silent.
  flying.SetVolume(1.0f);
}

// There is no check for muted sound, because stopping is allowed at any time.
void AudioManager::StopFlyingAudio() {
  AudioSource& flying = *_flyingAudioSource;
  if (!flying.isPlaying()) return;
  Ref<AudioSource> source = flying;
  // The callback runs about a second later, so it captures the reference by value and tests it
  // before stopping the source.
  AudioFade::Fade(flying, 0.0f, FlyingFadeSeconds).OnComplete([source] {
    if (source) source->Stop();
  });
}

void AudioManager::PlayWingCollectedAudio(float pitch) {
  if (Muted()) return;
  AudioSource& collected = *_wingCollectedAudioSource;
  if (collected.isPlaying()) return;  // dropped, not queued
  const auto& a = _soundEffects.at(SoundEffect::CollectA).Clip();
  const auto& b = _soundEffects.at(SoundEffect::CollectB).Clip();
  // The two clips alternate: OnCreate assigns CollectA, so the first play uses CollectB and the
  // next CollectA. The source's volume is left as it was.
  collected.SetClip(collected.clip() == b ? a : b);
  collected.SetPitch(pitch);
  collected.Play();
}

void AudioManager::PlayWingAddedAudio() {
  if (Muted()) return;
  AudioSource& added = *_wingAddedAudioSource;
  // A call made while the sound is playing is ignored and does not restart it.
  if (!added.isPlaying()) added.Play();
}

}  // namespace ff

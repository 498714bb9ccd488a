// A sound emitter on a scene object: one clip played with Play (restarting it), any number of
// overlapping one-shots, volume and pitch that apply to everything it is playing. Sound is not
// positioned; every source is heard the same wherever its object is.
#pragma once

#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Behaviour.h"

namespace ff {

class AudioSource final : public Cloneable<AudioSource, Component> {
 public:
  AudioSource() = default;
  // A copy takes the settings only; what the original is playing stays with it.
  AudioSource(const AudioSource& o);

  const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
  // Takes effect at the next Play; a sound already playing carries on with its clip.
  void SetClip(std::shared_ptr<const AudioClip> clip) { clip_ = std::move(clip); }
  float volume() const { return volume_; }
  void SetVolume(float volume);
  float pitch() const { return pitch_; }
  void SetPitch(float pitch);
  bool loop() const { return loop_; }
  void SetLoop(bool loop);
  // Plays the clip whenever the source becomes active and enabled.
  bool playOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool playOnAwake) { playOnAwake_ = playOnAwake; }

  // Starts the clip from the beginning, cutting off its previous Play (one-shots carry on).
  void Play();
  // Plays `clip` once at volume x volumeScale, over whatever else is playing.
  void PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale = 1.0f);
  // Silences the clip and every one-shot.
  void Stop();
  // The clip or any one-shot is still sounding.
  bool isPlaying() const;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct OneShot {
    Mixer::VoiceId voice;
    float volumeScale;
  };
  Mixer& mixer() const;
  void PruneOneShots() const;

  std::shared_ptr<const AudioClip> clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  Mixer::VoiceId voice_ = 0;
  mutable std::vector<OneShot> oneShots_;
};

}  // namespace ff

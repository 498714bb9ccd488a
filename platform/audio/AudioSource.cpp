// Sources forward to the engine's mixer; they keep only the ids of what they started.
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "platform/audio/AudioOutput.h"

namespace ff {

// Turns source settings into mixer calls. Play tracks one main voice in voice_, one-shots add
// theirs to oneShots_, and the volume, pitch and loop setters store the value and push it to
// voices already started. Ids of finished sounds may linger until pruned or replaced, which relies
// on the mixer ignoring an id that no longer names a voice. Disabling and destroying stop
// everything.
AudioSource::AudioSource(const AudioSource& o)
    : Cloneable(o), clip_(o.clip_), volume_(o.volume_), pitch_(o.pitch_), loop_(o.loop_),
      playOnAwake_(o.playOnAwake_) {}

Mixer& AudioSource::mixer() const { return AudioOutput::Of(engine()).mixer(); }

void AudioSource::PruneOneShots() const {
  if (oneShots_.empty()) return;
  Mixer& m = mixer();
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [&](const OneShot& s) { return !m.IsPlaying(s.voice); }),
                  oneShots_.end());
}

void AudioSource::SetVolume(float volume) {
  volume_ = volume;
  if (voice_ == 0 && oneShots_.empty()) return;
  Mixer& m = mixer();
  m.SetVolume(voice_, volume_);
  // Each one-shot keeps its own scale: source volume 0.5 with scale 0.4 plays at 0.2.
  for (const OneShot& s : oneShots_) m.SetVolume(s.voice, volume_ * s.volumeScale);
}

void AudioSource::SetPitch(float pitch) {
  pitch_ = pitch;
  if (voice_ == 0 && oneShots_.empty()) return;
  Mixer& m = mixer();
  m.SetPitch(voice_, pitch_);
  for (const OneShot& s : oneShots_) m.SetPitch(s.voice, pitch_);
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  if (voice_ != 0) mixer().SetLoop(voice_, loop_);
}

void AudioSource::Play() {
  Mixer& m = mixer();
  // voice_ may be 0 or already ended here; the mixer treats both as no voice.
  m.Stop(voice_);
  voice_ = clip_ ? m.Start(clip_, Mixer::VoiceSettings{volume_, pitch_, loop_}) : 0;
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> clip, float volumeScale) {
  if (!clip) return;
  PruneOneShots();
  const Mixer::VoiceId v = mixer().Start(std::move(clip), Mixer::VoiceSettings{volume_ * volumeScale, pitch_, false});
  // Start gives 0 when nothing was started, and that is not worth tracking.
  if (v != 0) oneShots_.push_back(OneShot{v, volumeScale});
}

void AudioSource::Stop() {
  if (voice_ == 0 && oneShots_.empty()) return;
  Mixer& m = mixer();
  m.Stop(voice_);
  voice_ = 0;
  for (const OneShot& s : oneShots_) m.Stop(s.voice);
  oneShots_.clear();
}

bool AudioSource::isPlaying() const {
  if (voice_ == 0 && oneShots_.empty()) return false;
  if (voice_ != 0 && mixer().IsPlaying(voice_)) return true;
  // Pruning drops the ended one-shots, so any entry left is still sounding.
  PruneOneShots();
  return !oneShots_.empty();
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace ff

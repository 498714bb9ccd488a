// The OpenAL backend: the one file that includes AL headers.
#include "platform/audio/openal/OpenAlMixer.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace ff {

namespace {
// Plays voices on OpenAL sources, pairing each slot with one source that is kept for reuse. Start
// retires finished voices, takes a free slot or adds one up to the limit, attaches the clip's
// cached buffer and returns a slot-and-generation id. Later calls resolve that id before touching
// the source, so an outdated id does nothing. Playback runs on the device's clock, so IsPlaying
// and Advance ask AL for a source's state instead of counting time.
std::uint32_t IndexOf(Mixer::VoiceId id) { return static_cast<std::uint32_t>(id & 0xffffffffu); }
std::uint32_t GenerationOf(Mixer::VoiceId id) { return static_cast<std::uint32_t>(id >> 32); }
}  // namespace

OpenAlMixer::OpenAlMixer() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) throw std::runtime_error("OpenAL: no audio device could be opened");
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    // Cleanup happens here because the destructor does not run when the constructor throws.
    if (context != nullptr) alcDestroyContext(context);
    alcCloseDevice(device);
    throw std::runtime_error("OpenAL: no context could be created");
  }
  device_ = device;
  context_ = context;
  alGetError();
}

OpenAlMixer::~OpenAlMixer() {
  // Sources go before buffers because AL refuses to delete a buffer still attached to a source,
  // and both need the context that is destroyed after them.
  for (Voice& v : voices_) {
    alSourceStop(v.source);
    alDeleteSources(1, &v.source);
  }
  for (auto& [clip, entry] : buffers_) alDeleteBuffers(1, &entry.second);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

unsigned OpenAlMixer::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
  auto it = buffers_.find(clip.get());
  if (it != buffers_.end()) return it->second.second;
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  // AL copies the samples and takes the size in bytes: 1000 stereo frames are 2000 values, so 4000
  // bytes.
  alBufferData(buffer, format, clip->samples().data(),
               static_cast<ALsizei>(clip->samples().size() * sizeof(std::int16_t)), clip->sampleRate());
  buffers_.emplace(clip.get(), std::make_pair(clip, buffer));
  return buffer;
}

Mixer::VoiceId OpenAlMixer::Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) {
  if (clip == nullptr || clip->frames() == 0) return 0;
  Advance(0.0f);  // frees the sources of voices that ended since the last frame
  std::size_t index = 0;
  while (index < voices_.size() && voices_[index].live) ++index;
  if (index == voices_.size()) {
    if (voices_.size() >= static_cast<std::size_t>(MaxVoices)) return 0;
    Voice v;
    alGenSources(1, &v.source);
    // When AL refuses another source, no slot is added and the caller gets 0, as at the voice
    // limit.
    if (alGetError() != AL_NO_ERROR) return 0;
    voices_.push_back(v);
  }
  Voice& v = voices_[index];
  const ALuint buffer = BufferFor(clip);
  alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
  // Sound is not placed in the world: every voice plays at the listener.
  alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(v.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(v.source, AL_GAIN, std::max(0.0f, settings.volume));
  // AL needs a positive pitch; a pitch of 0 holds the voice, as in the null mixer.
  alSourcef(v.source, AL_PITCH, std::max(0.001f, settings.pitch));
  alSourcei(v.source, AL_LOOPING, settings.loop ? AL_TRUE : AL_FALSE);
  alSourcePlay(v.source);
  v.live = true;
  // Slot 0 in generation 1 gives 0x100000001; adding 1 to the index keeps the low half from being
  // 0.
  return static_cast<VoiceId>(v.generation) << 32 | static_cast<VoiceId>(index + 1);
}

const OpenAlMixer::Voice* OpenAlMixer::Resolve(VoiceId id) const {
  const std::uint32_t index = IndexOf(id);
  if (index == 0 || index > voices_.size()) return nullptr;
  const Voice& v = voices_[index - 1];
  // Both tests matter: live rejects a freed slot, and the generation rejects an older voice's id
  // once the slot is reused.
  return v.live && v.generation == GenerationOf(id) ? &v : nullptr;
}

void OpenAlMixer::Stop(VoiceId id) {
  if (const Voice* v = Resolve(id)) {
    Voice& voice = voices_[IndexOf(id) - 1];
    alSourceStop(v->source);
    // AL does not allow the buffer of a playing source to be changed, so the stop must come first.
    alSourcei(v->source, AL_BUFFER, 0);
    voice.live = false;
    ++voice.generation;
  }
}

bool OpenAlMixer::IsPlaying(VoiceId id) const {
  const Voice* v = Resolve(id);
  if (v == nullptr) return false;
  ALint state = AL_STOPPED;
  alGetSourcei(v->source, AL_SOURCE_STATE, &state);
  // A voice the device has finished reads as not playing at once, although its slot stays live
  // until the next Advance or Start.
  return state == AL_PLAYING || state == AL_INITIAL;
}

void OpenAlMixer::SetVolume(VoiceId id, float volume) {
  if (const Voice* v = Resolve(id)) alSourcef(v->source, AL_GAIN, std::max(0.0f, volume));
}

void OpenAlMixer::SetPitch(VoiceId id, float pitch) {
  if (const Voice* v = Resolve(id)) alSourcef(v->source, AL_PITCH, std::max(0.001f, pitch));
}

void OpenAlMixer::SetLoop(VoiceId id, bool loop) {
  if (const Voice* v = Resolve(id)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlMixer::Advance(float /*realDelta*/) {
  // The device keeps its own time; all that is left is to retire the voices it has finished.
  for (Voice& v : voices_) {
    if (!v.live) continue;
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    // A looping source does not reach this state by itself, so its voice holds the slot until it
    // is stopped or its looping is turned off.
    if (state == AL_STOPPED) {
      alSourcei(v.source, AL_BUFFER, 0);
      v.live = false;
      ++v.generation;
    }
  }
}

int OpenAlMixer::TakeError() { return static_cast<int>(alGetError()); }

}  // namespace ff

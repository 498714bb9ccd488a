// The ".wav" kind for the resource service, and the audio source's fields as content sets them.
#include "platform/audio/AudioResources.h"

#include <string>

#include "platform/assets/ComponentRegistry.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"

namespace ff {

// Hooks audio into content loading: WAV bytes become clips through the resource service, and scene
// data becomes AudioSource settings. The source reader registers the clip kind itself before it
// loads a clip, so the two registrations can be made in either order.
void RegisterAudioResources(Resources& resources) {
  if (resources.IsRegistered<AudioClip>()) return;
  resources.RegisterType<AudioClip>(".wav", [](const ResourceFile& f) { return AudioClip::FromWav(f.file, f.bytes); });
}

void RegisterAudioComponents(ComponentRegistry& registry) {
  if (registry.Has("AudioSource")) return;
  registry.Register<AudioSource>("AudioSource", [](AudioSource& s, FieldReader& f) {
    std::string clip;
    // Locals begin at the source's current settings, so whatever Read leaves untouched is written
    // back unchanged below.
    float volume = s.volume(), pitch = s.pitch();
    bool loop = s.loop(), playOnAwake = s.playOnAwake();
    f.Read("clip", clip);
    f.Read("volume", volume);
    f.Read("pitch", pitch);
    f.Read("loop", loop);
    f.Read("playOnAwake", playOnAwake);
    // Without a clip name the source keeps the clip it had.
    if (!clip.empty()) {
      Resources& resources = Engine::Current().Service<Resources>();
      RegisterAudioResources(resources);
      s.SetClip(resources.LoadRequired<AudioClip>(clip, "the clip of a AudioSource"));
    }
    s.SetVolume(volume);
    s.SetPitch(pitch);
    s.SetLoop(loop);
    s.SetPlayOnAwake(playOnAwake);
  });
}

}  // namespace ff

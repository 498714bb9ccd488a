// The ".wav" kind for the resource service.
#include "platform/audio/AudioResources.h"

#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"

namespace ff {

void RegisterAudioResources(Resources& resources) {
  if (resources.IsRegistered<AudioClip>()) return;
  resources.RegisterType<AudioClip>(".wav", [](const ResourceFile& f) { return AudioClip::FromWav(f.file, f.bytes); });
}

}  // namespace ff

// Sound clip loading for the resource loader; lives with the sound code so the loader's other
// operations do not pull in the audio module.
#include "game/services/ResourceLoader.h"

#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioResources.h"
#include "platform/core/Engine.h"

namespace ff {

std::shared_ptr<const AudioClip> ResourceLoader::LoadAudioClip(const std::string& path) {
  Resources& resources = Engine::Current().Service<Resources>();
  // Headless runs and tests may not have registered the sound kind; clips load the same everywhere.
  RegisterAudioResources(resources);
  std::shared_ptr<const AudioClip> clip = resources.Load<AudioClip>(path);
  if (clip == nullptr) throw FileNotFoundError(path + NotFoundText);
  return clip;
}

}  // namespace ff

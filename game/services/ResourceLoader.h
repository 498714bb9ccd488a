// Loads templates, materials and sound clips from the game's resources, turning a missing one into
// the game's file-not-found error; callers never see an empty result.
#pragma once

#include <memory>
#include <string>

namespace ff {

class AudioClip;
class Material;
class Prefab;

class ResourceLoader {
 public:
  static constexpr const char* NotFoundText = "...no file found - please check the configuration";

  static std::shared_ptr<const Prefab> LoadPrefab(const std::string& path);
  static std::shared_ptr<const Material> LoadMaterial(const std::string& path);
  // Defined with the sound code; the message is the path followed by NotFoundText.
  static std::shared_ptr<const AudioClip> LoadAudioClip(const std::string& path);
};

}  // namespace ff

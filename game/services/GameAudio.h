// One entry of the sound tables: a clip and the volume it is always played at.
#pragma once

#include <memory>
#include <utility>

#include "platform/audio/AudioClip.h"

namespace ff {

class GameAudio {
 public:
  GameAudio(std::shared_ptr<const AudioClip> clip, float volume) : clip_(std::move(clip)), volume_(volume) {}

  const std::shared_ptr<const AudioClip>& Clip() const { return clip_; }
  float Volume() const { return volume_; }

 private:
  std::shared_ptr<const AudioClip> clip_;
  float volume_;
};

}  // namespace ff

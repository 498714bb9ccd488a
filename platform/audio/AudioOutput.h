// The engine's sound service: owns the mixer that every audio source plays through and advances it
// once per frame. Without a backend installed it uses the null mixer, so tests and headless runs get
// correct play times without a device.
#pragma once

#include <memory>

#include "platform/audio/Mixer.h"
#include "platform/core/EngineSystem.h"

namespace ff {

class Engine;

class AudioOutput final : public EngineSystem {
 public:
  FramePlace Place() const override { return {FramePhase::AfterRoutines, SystemPriority::Audio}; }
  AudioOutput();
  ~AudioOutput() override;

  // engine.Service<AudioOutput>(), created with the null mixer on first use.
  static AudioOutput& Of(Engine& engine);

  Mixer& mixer() { return *mixer_; }
  // Install a backend before anything plays: voices of the previous mixer are gone with it.
  void UseMixer(std::unique_ptr<Mixer> mixer);

  void AfterRoutines(float deltaTime, float realDelta) override;

 private:
  std::unique_ptr<Mixer> mixer_;
};

}  // namespace ff

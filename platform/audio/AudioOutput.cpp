// The sound service and its default backend.
#include "platform/audio/AudioOutput.h"

#include <utility>

#include "platform/audio/NullMixer.h"
#include "platform/core/Engine.h"

namespace ff {

// Every frame's unscaled time goes to the one mixer held here. It begins as a null mixer and is
// replaced only by a non-null one, so mixer_ can be dereferenced without a check.
AudioOutput::AudioOutput() : mixer_(std::make_unique<NullMixer>()) {}

AudioOutput::~AudioOutput() = default;

AudioOutput& AudioOutput::Of(Engine& engine) { return engine.Service<AudioOutput>(); }

void AudioOutput::UseMixer(std::unique_ptr<Mixer> mixer) {
  Expect(mixer != nullptr, "AudioOutput::UseMixer: null mixer");
  mixer_ = std::move(mixer);
}

void AudioOutput::AfterRoutines(float /*deltaTime*/, float realDelta) { mixer_->Advance(realDelta); }

}  // namespace ff

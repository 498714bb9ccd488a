// A short run of the sound service through the real OpenAL backend on openal-soft's null driver:
// every synthesised clip plays, loops and fades without an AL error on a machine without a sound card.
#include <gtest/gtest.h>

// The OpenAL backend is the desktop's; the web build plays through its own.
#ifndef __EMSCRIPTEN__

#include <cstdlib>

#include "TestEngine.h"
#include "game/services/AudioManager.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/openal/OpenAlMixer.h"

namespace ff::test {
namespace {

TEST(AudioManagerOpenAlTest, EveryClipPlaysThroughTheNullDeviceWithoutError) {
  setenv("ALSOFT_DRIVERS", "null", 1);
  Engine engine(Engine::Settings{1});
  engine.Service<Resources>().SetRoots({FF_TEST_GENERATED_RESOURCES});
  auto mixer = std::make_unique<OpenAlMixer>();
  OpenAlMixer& al = *mixer;
  AudioOutput::Of(engine).UseMixer(std::move(mixer));

  SceneObject& o = engine.scene().CreateObject("AudioManager");
  o.SetTag("AudioManager");
  AudioManager& audio = o.AddComponent<AudioManager>();
  for (int e = 0; e <= static_cast<int>(SoundEffect::Flap2); ++e) {
    audio.Play(static_cast<SoundEffect>(e));
    engine.Frame(1.0 / 60.0);
  }
  audio.PlayFlyingAudio();
  audio.PlayWingCollectedAudio(1.2f);
  audio.PlayWingAddedAudio();
  audio.Play(UISound::Button);
  engine.RunFor(0.5);
  AudioSource* flying = o.GetComponents<AudioSource>().at(4);
  EXPECT_TRUE(flying->isPlaying());  // the seamless loop keeps going
  audio.StopFlyingAudio();
  engine.RunFor(1.5);
  EXPECT_FALSE(flying->isPlaying());  // faded out and stopped
  EXPECT_EQ(al.TakeError(), 0);
}

}  // namespace
}  // namespace ff::test

#endif  // __EMSCRIPTEN__

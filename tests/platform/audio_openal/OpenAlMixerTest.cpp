// The OpenAL backend on openal-soft's null driver, so it runs on machines without a sound card:
// sources play through it without an AL error and stop when told.
#include <gtest/gtest.h>

#include <cstdlib>

#include "TestEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/openal/OpenAlMixer.h"

namespace ff::test {
namespace {

std::shared_ptr<const AudioClip> Tone(float seconds, int channels = 1) {
  const int rate = 22050;
  std::vector<std::int16_t> s(static_cast<std::size_t>(seconds * rate) * static_cast<std::size_t>(channels));
  for (std::size_t i = 0; i < s.size(); ++i) s[i] = static_cast<std::int16_t>((i % 50) * 400 - 10000);
  return std::make_shared<const AudioClip>("tone", channels, rate, std::move(s));
}

class OpenAlMixerTest : public EngineTest {
 protected:
  static void SetUpTestSuite() { setenv("ALSOFT_DRIVERS", "null", 1); }
};

TEST_F(OpenAlMixerTest, SourcesPlayOneShotsAndLoopsWithoutError) {
  auto mixer = std::make_unique<OpenAlMixer>();
  OpenAlMixer& al = *mixer;
  AudioOutput::Of(engine).UseMixer(std::move(mixer));
  EXPECT_EQ(al.TakeError(), 0);

  SceneObject& o = scene.CreateObject("Speaker");
  AudioSource& music = o.AddComponent<AudioSource>();
  music.SetClip(Tone(2.0f, 2));
  music.SetLoop(true);
  music.SetVolume(0.5f);
  music.Play();
  AudioSource& effects = o.AddComponent<AudioSource>();
  effects.PlayOneShot(Tone(2.0f), 0.5f);
  effects.PlayOneShot(Tone(2.0f), 0.5f);
  effects.SetPitch(1.2f);
  Frames(3);
  EXPECT_TRUE(music.isPlaying());
  EXPECT_TRUE(effects.isPlaying());
  EXPECT_EQ(al.TakeError(), 0);

  music.Stop();
  effects.Stop();
  Frame();
  EXPECT_FALSE(music.isPlaying());
  EXPECT_FALSE(effects.isPlaying());
  EXPECT_EQ(al.TakeError(), 0);
}

TEST_F(OpenAlMixerTest, VoicesBeyondThePoolAreRefusedNotCut) {
  OpenAlMixer al;
  const auto clip = Tone(2.0f);
  std::vector<Mixer::VoiceId> ids;
  for (int i = 0; i < OpenAlMixer::MaxVoices; ++i) ids.push_back(al.Start(clip, {}));
  EXPECT_EQ(al.Start(clip, {}), 0u);
  for (Mixer::VoiceId id : ids) EXPECT_TRUE(al.IsPlaying(id));
  al.Stop(ids[0]);
  EXPECT_FALSE(al.IsPlaying(ids[0]));
  // The freed source serves a new voice, and the old id does not name it.
  const Mixer::VoiceId again = al.Start(clip, {});
  EXPECT_NE(again, 0u);
  EXPECT_NE(again, ids[0]);
  EXPECT_FALSE(al.IsPlaying(ids[0]));
  EXPECT_EQ(al.TakeError(), 0);
}

}  // namespace
}  // namespace ff::test

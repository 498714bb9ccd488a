// Sources over the null mixer: how long a sound plays (length over pitch, in real time), overlapping
// one-shots, looping, stopping, activation and destruction.
#include <gmock/gmock.h>

#include <cmath>

#include "TestEngine.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullMixer.h"

namespace ff::test {
namespace {

std::shared_ptr<const AudioClip> Clip(float seconds, int rate = 1000) {
  return std::make_shared<const AudioClip>("test", 1, rate,
                                           std::vector<std::int16_t>(static_cast<std::size_t>(seconds * rate), 0));
}

class AudioSourceTest : public EngineTest {
 protected:
  SceneObject& object = scene.CreateObject("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();
  NullMixer& mixer = dynamic_cast<NullMixer&>(AudioOutput::Of(engine).mixer());

  // Frames of 1/60 s until the source falls silent; -1 if it still plays after `limit` frames.
  int FramesUntilSilent(int limit = 1000) {
    for (int i = 1; i <= limit; ++i) {
      Frame();
      if (!source.isPlaying()) return i;
    }
    return -1;
  }
};

TEST_F(AudioSourceTest, PlaysForTheClipLengthOverPitch) {
  struct Case {
    float length, pitch;
    int frames;  // 1/60 s frames until silence: ceil(length / pitch * 60)
  };
  const Case cases[] = {{1.0f, 1.0f, 60}, {1.0f, 2.0f, 30}, {0.5f, 0.5f, 60}, {0.25f, 1.5f, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " pitch " << c.pitch);
    source.SetClip(Clip(c.length));
    source.SetPitch(c.pitch);
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(FramesUntilSilent(), c.frames, 1);
  }
}

TEST_F(AudioSourceTest, RealTimeDrivesPlaybackNotGameTime) {
  source.SetClip(Clip(1.0f));
  engine.time().SetScale(0.0f);  // a paused game still hears its sounds end
  source.Play();
  EXPECT_NEAR(FramesUntilSilent(), 60, 1);
}

TEST_F(AudioSourceTest, PitchChangedMidwayChangesTheRemainingTime) {
  source.SetClip(Clip(1.0f));
  source.Play();
  Frames(30);  // half played
  source.SetPitch(2.0f);
  EXPECT_NEAR(FramesUntilSilent(), 15, 1);
}

TEST_F(AudioSourceTest, OneShotsOverlapEachOtherAndThePlayedClip) {
  source.SetVolume(0.5f);
  source.SetClip(Clip(0.5f));
  source.Play();
  Frames(6);
  source.PlayOneShot(Clip(1.0f), 0.4f);
  source.PlayOneShot(Clip(1.0f));
  const auto voices = mixer.Playing();
  ASSERT_EQ(voices.size(), 3u);
  EXPECT_FLOAT_EQ(voices[1]->settings.volume, 0.2f);
  EXPECT_FLOAT_EQ(voices[2]->settings.volume, 0.5f);

  // The source's volume scales what is already sounding, one-shots keeping their own scale.
  source.SetVolume(1.0f);
  EXPECT_FLOAT_EQ(mixer.Playing()[0]->settings.volume, 1.0f);
  EXPECT_FLOAT_EQ(mixer.Playing()[1]->settings.volume, 0.4f);

  // Play again cuts only the previous Play, never a one-shot.
  source.Play();
  EXPECT_EQ(mixer.Playing().size(), 3u);
  // The source is playing until its last one-shot ends, 1 s after it started.
  EXPECT_NEAR(FramesUntilSilent(), 60, 1);
}

TEST_F(AudioSourceTest, LoopPlaysUntilStoppedOrUnlooped) {
  source.SetClip(Clip(0.25f));
  source.SetLoop(true);
  source.Play();
  Seconds(3.0);
  EXPECT_TRUE(source.isPlaying());
  source.SetLoop(false);  // finishes the current pass, then ends
  EXPECT_NE(FramesUntilSilent(), -1);

  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(Clip(2.0f));
  source.Stop();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(mixer.Playing().empty());
}

TEST_F(AudioSourceTest, PlayOnActivationDeactivationAndDestructionSilence) {
  SceneObject& off = scene.CreateObject("Later");
  off.SetActive(false);
  AudioSource& later = off.AddComponent<AudioSource>();
  later.SetClip(Clip(1.0f));
  AudioSource& quiet = off.AddComponent<AudioSource>();
  quiet.SetClip(Clip(1.0f));
  quiet.SetPlayOnAwake(false);
  EXPECT_FALSE(later.isPlaying());

  off.SetActive(true);
  EXPECT_TRUE(later.isPlaying());
  EXPECT_FALSE(quiet.isPlaying());
  off.SetActive(false);
  EXPECT_FALSE(later.isPlaying());

  off.SetActive(true);
  scene.Destroy(off);
  Frame();
  EXPECT_TRUE(mixer.Playing().empty());
}

TEST_F(AudioSourceTest, ACloneTakesTheSettingsButNotTheSound) {
  source.SetPlayOnAwake(false);
  source.SetClip(Clip(1.0f));
  source.SetVolume(0.3f);
  source.Play();
  SceneObject& copy = scene.Clone(object);
  AudioSource& other = *copy.GetComponent<AudioSource>();
  EXPECT_FLOAT_EQ(other.volume(), 0.3f);
  EXPECT_FALSE(other.isPlaying());
  other.Stop();
  EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, EmptyOrMissingClipsPlayNothing) {
  source.Play();  // no clip
  source.PlayOneShot(nullptr);
  source.PlayOneShot(Clip(0.0f));
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(mixer.Playing().empty());
}

// A clip whose samples come later: silent while pending, whatever asks for it, and heard from the
// first play after they came; the source that asked early is not left "playing" nothing.
TEST_F(AudioSourceTest, APendingClipPlaysNothingUntilItsSamplesCome) {
  const std::shared_ptr<AudioClip> later = AudioClip::Pending("later", 1, 1000);
  EXPECT_TRUE(later->pending());
  EXPECT_EQ(later->frames(), 0u);
  source.SetClip(later);
  source.SetLoop(true);
  source.Play();
  source.PlayOneShot(later);
  Frame();
  EXPECT_FALSE(source.isPlaying());
  EXPECT_TRUE(mixer.Playing().empty());

  later->Supply(std::vector<std::int16_t>(500, 0));
  EXPECT_FALSE(later->pending());
  EXPECT_FLOAT_EQ(later->length(), 0.5f);
  EXPECT_FALSE(source.isPlaying());  // asked for before it existed: that request is gone
  source.SetLoop(false);
  source.Play();
  EXPECT_TRUE(source.isPlaying());
  EXPECT_NEAR(FramesUntilSilent(), 30, 1);
}

}  // namespace
}  // namespace ff::test

// Volume fades: the default ease over game time, completion versus kill, and a source destroyed
// mid-fade ending the fade without its completion.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/audio/AudioFade.h"
#include "platform/audio/AudioSource.h"

namespace ff::test {
namespace {

class AudioFadeTest : public EngineTest {
 protected:
  SceneObject& object = scene.CreateObject("Speaker");
  AudioSource& source = object.AddComponent<AudioSource>();
  int completions = 0;
};

TEST_F(AudioFadeTest, FadesWithTheDefaultEaseAndCompletesOnce) {
  AudioFade::Fade(source, 0.0f, 1.0f).OnComplete([this] { ++completions; });
  Seconds(0.5);
  EXPECT_NEAR(source.volume(), 0.25f, 0.02f);  // out-quad: three quarters of the way at half time
  Seconds(0.6);
  EXPECT_FLOAT_EQ(source.volume(), 0.0f);
  EXPECT_EQ(completions, 1);
}

TEST_F(AudioFadeTest, KillStopsWhereItIsWithoutCompleting) {
  AudioFade::Fade(source, 0.0f, 1.0f).OnComplete([this] { ++completions; });
  AudioFade::Fade(source, 0.0f, 2.0f).OnComplete([this] { ++completions; });
  Seconds(0.5);
  EXPECT_EQ(AudioFade::Kill(source), 2);
  const float held = source.volume();
  Seconds(2.0);
  EXPECT_FLOAT_EQ(source.volume(), held);
  EXPECT_EQ(completions, 0);
}

TEST_F(AudioFadeTest, ADestroyedSourceEndsItsFadeSilently) {
  AudioFade::Fade(source, 0.0f, 1.0f).OnComplete([this] { ++completions; });
  Seconds(0.2);
  scene.Destroy(object);
  Seconds(1.5);
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace ff::test

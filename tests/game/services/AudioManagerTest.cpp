// The sound player over the null mixer and the synthesised clips: its sources as loaded, the collect
// chimes that alternate and drop requests, overlapping effects, flaps with their own pitch, the flying
// sound's fade-out and restart, and the error for a missing clip.
#include <gmock/gmock.h>

#include "TestEngine.h"
#include "game/services/AudioManager.h"
#include "game/services/ResourceLoader.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/NullMixer.h"

namespace ff::test {
namespace {

class AudioManagerTest : public EngineTest {
 protected:
  void SetUp() override {
    engine.Service<Resources>().SetRoots({FF_TEST_GENERATED_RESOURCES});
    SceneObject& o = scene.CreateObject("AudioManager");
    o.SetTag("AudioManager");
    manager = &o.AddComponent<AudioManager>();
    sources = o.GetComponents<AudioSource>();
  }
  static std::shared_ptr<const AudioClip> Clip(const char* path) { return ResourceLoader::LoadAudioClip(path); }
  // Voices now sounding with `clip`.
  std::vector<const NullMixer::Voice*> VoicesOf(const std::shared_ptr<const AudioClip>& clip) const {
    std::vector<const NullMixer::Voice*> out;
    for (const NullMixer::Voice* v : mixer.Playing()) {
      if (v->clip == clip) out.push_back(v);
    }
    return out;
  }

  NullMixer& mixer = dynamic_cast<NullMixer&>(AudioOutput::Of(engine).mixer());
  AudioManager* manager = nullptr;
  std::vector<AudioSource*> sources;  // effect, flap, wing collected, interface, flying, wing added
};

TEST_F(AudioManagerTest, CreatesSixQuietSourcesWithTheirClips) {
  ASSERT_EQ(sources.size(), 6u);
  for (AudioSource* s : sources) {
    EXPECT_FALSE(s->playOnAwake());
    EXPECT_FALSE(s->isPlaying());
    EXPECT_FLOAT_EQ(s->pitch(), 1.0f);
  }
  EXPECT_EQ(sources[2]->clip(), Clip("Sound/SFX/COL_A"));
  EXPECT_FLOAT_EQ(sources[2]->volume(), 0.6f);
  EXPECT_EQ(sources[4]->clip(), Clip("Sound/SFX/Flying"));
  EXPECT_TRUE(sources[4]->loop());
  EXPECT_FLOAT_EQ(sources[4]->volume(), 0.85f);
  EXPECT_EQ(sources[5]->clip(), Clip("Sound/SFX/WeaponAdd"));
  EXPECT_FLOAT_EQ(sources[5]->volume(), 0.0f);
}

TEST_F(AudioManagerTest, CollectChimesAlternateFromBAndDropRequestsWhilePlaying) {
  const auto a = Clip("Sound/SFX/COL_A");
  const auto b = Clip("Sound/SFX/COL_B");
  const std::shared_ptr<const AudioClip> expected[] = {b, a, b, a};
  for (const auto& clip : expected) {
    manager->PlayWingCollectedAudio();
    Frame();
    manager->PlayWingCollectedAudio();  // a second pickup within the chime: no sound, no switch
    ASSERT_EQ(mixer.Playing().size(), 1u);
    EXPECT_EQ(mixer.Playing()[0]->clip, clip);
    EXPECT_FLOAT_EQ(mixer.Playing()[0]->settings.volume, 0.6f);
    Seconds(std::max(a->length(), b->length()) + 0.05);
    ASSERT_TRUE(mixer.Playing().empty());
  }
}

TEST_F(AudioManagerTest, EffectsOverlapAndFlapsKeepTheirOwnPitch) {
  manager->Play(SoundEffect::FallDeath);
  Frame();
  manager->Play(SoundEffect::FallDeath);
  const auto fall = VoicesOf(Clip("Sound/SFX/FallDeath"));
  ASSERT_EQ(fall.size(), 2u);
  EXPECT_FLOAT_EQ(fall[0]->settings.volume, 0.65f);
  EXPECT_FLOAT_EQ(fall[1]->settings.volume, 0.65f);

  manager->PlayFlap(SoundEffect::Flap1, 0.5f, 1.1f);
  const auto flap = VoicesOf(Clip("Sound/SFX/Flap1"));
  ASSERT_EQ(flap.size(), 1u);
  EXPECT_NEAR(flap[0]->settings.volume, 0.17f, 1e-6f);
  EXPECT_FLOAT_EQ(flap[0]->settings.pitch, 1.1f);
  EXPECT_FLOAT_EQ(sources[0]->pitch(), 1.0f);

  manager->Play(UISound::Button);
  ASSERT_EQ(VoicesOf(Clip("Sound/SFX/ButtonChoice")).size(), 1u);
  EXPECT_FLOAT_EQ(VoicesOf(Clip("Sound/SFX/ButtonChoice"))[0]->settings.volume, 1.0f);

  manager->PlayWingAddedAudio();
  ASSERT_EQ(VoicesOf(Clip("Sound/SFX/WeaponAdd")).size(), 1u);
  EXPECT_FLOAT_EQ(VoicesOf(Clip("Sound/SFX/WeaponAdd"))[0]->settings.volume, 0.0f);
}

TEST_F(AudioManagerTest, FlyingSoundFadesOutOverASecondAndRestartsOnlyOnceStopped) {
  AudioSource& flying = *sources[4];
  manager->PlayFlyingAudio();
  EXPECT_TRUE(flying.isPlaying());
  EXPECT_FLOAT_EQ(flying.volume(), 1.0f);
  Seconds(0.5);
  const double position = VoicesOf(flying.clip())[0]->position;
  manager->PlayFlyingAudio();  // already playing: neither restarted nor re-levelled
  EXPECT_DOUBLE_EQ(VoicesOf(flying.clip())[0]->position, position);

  // Landed: the movement asks to stop every step; each call adds a fade, the first one to end stops it.
  float last = flying.volume();
  for (int frame = 0; frame < 57; ++frame) {
    manager->StopFlyingAudio();
    manager->PlayFlyingAudio();  // taking off again while it fades changes nothing
    Frame();
    ASSERT_TRUE(flying.isPlaying()) << frame;
    EXPECT_LT(flying.volume(), last);
    last = flying.volume();
  }
  Frames(4);  // one second after the first call
  EXPECT_FALSE(flying.isPlaying());

  // The next take-off starts it at volume 1 and clears the fades still pending from the landing.
  manager->PlayFlyingAudio();
  EXPECT_TRUE(flying.isPlaying());
  Seconds(1.5);
  EXPECT_TRUE(flying.isPlaying());
  EXPECT_FLOAT_EQ(flying.volume(), 1.0f);
}

TEST(AudioManagerLoadTest, AMissingClipNamesItsPath) {
  Engine engine{Engine::Settings{1}};
  engine.Service<Resources>().SetRoots({std::string(FF_TEST_DATA) + "/no-such-folder"});
  SceneObject& o = engine.scene().CreateObject("AudioManager");
  try {
    o.AddComponent<AudioManager>();
    ADD_FAILURE() << "loaded without clips";
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "Sound/SFX/CoinPickup...no file found - please check the configuration");
  }
  EXPECT_TRUE(o.GetComponents<AudioSource>().empty());
}

}  // namespace
}  // namespace ff::test

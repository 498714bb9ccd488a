// The settings of the main menu on the whole game: presses on the button and the panel stay the
// interface's and never start the level, the switches land in the player record and apply at once,
// and with sound off not one clip starts in a whole won session.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameFixture.h"
#include "game/flow/SceneManager.h"
#include "game/services/AudioManager.h"
#include "game/services/EventLog.h"
#include "game/services/GameSettings.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "game/ui/SettingsSection.h"
#include "platform/audio/AudioOutput.h"
#include "platform/audio/NullMixer.h"
#include "platform/core/Haptics.h"
#include "platform/core/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"

namespace ff {
namespace {

// The null mixer, counting every voice that is started.
class CountingMixer final : public Mixer {
 public:
  explicit CountingMixer(int& starts) : starts_(starts) {}
  VoiceId Start(std::shared_ptr<const AudioClip> clip, const VoiceSettings& settings) override {
    ++starts_;
    return inner_.Start(std::move(clip), settings);
  }
  void Stop(VoiceId v) override { inner_.Stop(v); }
  bool IsPlaying(VoiceId v) const override { return inner_.IsPlaying(v); }
  void SetVolume(VoiceId v, float x) override { inner_.SetVolume(v, x); }
  void SetPitch(VoiceId v, float x) override { inner_.SetPitch(v, x); }
  void SetLoop(VoiceId v, bool x) override { inner_.SetLoop(v, x); }
  void Advance(float dt) override { inner_.Advance(dt); }
  std::size_t playing() const { return inner_.Playing().size(); }

 private:
  int& starts_;
  NullMixer inner_;
};

class NoVibration : public HapticsBackend {
 public:
  void Vibrate(const std::vector<int>&) override {}
};

class SettingsTest : public test::GameFixture {
 protected:
  void Start(bool canVibrate = false) {
    auto m = std::make_unique<CountingMixer>(starts);
    mixer = m.get();
    AudioOutput::Of(engine).UseMixer(std::move(m));
    if (canVibrate) Haptics::Of(engine).UseBackend(std::make_unique<NoVibration>());
    UseTestCourse();
    LoadMainScene();
    Frame();
    session = FindWithTag("SceneManager")->GetComponent<SceneManager>();
    gui = FindWithTag("GUIManager")->GetComponent<GUIManager>();
    ASSERT_TRUE(WaitForMenu());
    Frames(30);  // the settings button has faded in
  }
  Vec2 Centre(SceneObject& o) { return o.GetComponent<RectTransform>()->screenRect().center(); }
  SceneObject& Row(const char* name) { return gui->settings().panel().transform().Find(name)->gameObject(); }
  void TapAndSettle(Vec2 at) {
    Tap(at);
    Frames(30);
  }

  int starts = 0;
  CountingMixer* mixer = nullptr;
  SceneManager* session = nullptr;
  GUIManager* gui = nullptr;
};

TEST_F(SettingsTest, PressesOnTheButtonAndThePanelNeverStartTheLevel) {
  Start(true);
  SettingsSection& settings = gui->settings();
  const Vec2 button = Centre(settings.button());
  TapAndSettle(button);
  ASSERT_TRUE(settings.isOpen());
  // Every control of the open panel, and the dark backdrop around it (which closes it).
  for (const char* name : {"SoundButton", "VibrationButton", "GhostButton", "PanelBg", "TitleText", "CloseButton"}) {
    if (!settings.isOpen()) TapAndSettle(button);
    ASSERT_TRUE(settings.isOpen()) << name;
    TapAndSettle(Centre(Row(name)));
    EXPECT_EQ(session->state, SceneState::MainMenu) << name;
    EXPECT_EQ(gui->guiActiveState, UIState::MainMenu) << name;
  }
  EXPECT_FALSE(settings.isOpen()) << "the close button closes the panel";
  TapAndSettle(button);
  TapAndSettle(Vec2(5.0f, 5.0f));  // the backdrop, far from the panel
  EXPECT_FALSE(settings.isOpen());
  EXPECT_EQ(session->state, SceneState::MainMenu);
  EXPECT_EQ(events().Count("analytics"), 0u) << "no level was started";

  // The same press anywhere else, with the panel closed, starts play as before.
  PointerDown(ScreenCenter());
  Frames(2);
  PointerUp(ScreenCenter());
  Frame();
  EXPECT_EQ(session->state, SceneState::InGame);
  Frames(30);
  EXPECT_FALSE(settings.button().activeSelf()) << "the button goes with the main menu";
}

TEST_F(SettingsTest, SwitchesAreStoredAtOnceUnderTheirOwnKeysAndLeaveTheRecordAlone) {
  Start(true);
  const int level = store().GetInt(PlayerPreferences::LEVEL, 1);
  const int launches = store().GetInt(PlayerPreferences::LAUNCH_COUNT, 0);
  EXPECT_FALSE(store().HasKey(GameSettings::SOUND_ON)) << "nothing is written until the player chooses";
  TapAndSettle(Centre(gui->settings().button()));
  struct Case {
    const char* row;
    std::string_view key;
    const char* field;
  };
  for (const Case& c : {Case{"SoundButton", GameSettings::SOUND_ON, "sound"},
                        Case{"VibrationButton", GameSettings::VIBRATION_ON, "vibration"},
                        Case{"GhostButton", GameSettings::GHOST_ON, "ghost"}}) {
    SCOPED_TRACE(c.row);
    TapAndSettle(Centre(Row(c.row)));
    EXPECT_EQ(store().GetInt(c.key, -1), 0);
    EXPECT_FALSE(events().Last("settings")->Bool(c.field, true));
    TapAndSettle(Centre(Row(c.row)));
    EXPECT_EQ(store().GetInt(c.key, -1), 1);
  }
  EXPECT_EQ(store().GetInt(PlayerPreferences::LEVEL, 1), level);
  EXPECT_EQ(store().GetInt(PlayerPreferences::LAUNCH_COUNT, 0), launches);
}

TEST_F(SettingsTest, NoVibrationRowWhereTheDeviceCannotVibrate) {
  Start(false);
  TapAndSettle(Centre(gui->settings().button()));
  ASSERT_TRUE(gui->settings().isOpen());
  EXPECT_FALSE(Row("VibrationButton").activeSelf());
  EXPECT_TRUE(Row("GhostButton").activeSelf());
}

// Sound off, a whole won session with its wings, flight, gate, coins, success and result button:
// not one voice starts. Switching it off while the menu's sounds play silences them at once.
TEST_F(SettingsTest, WithSoundOffNoClipStartsInAWholeSession) {
  Start();
  AudioManager* audio = FindWithTag("AudioManager")->GetComponent<AudioManager>();
  audio->PlayFlyingAudio();
  Frame();
  ASSERT_GT(mixer->playing(), 0u);
  TapAndSettle(Centre(gui->settings().button()));
  TapAndSettle(Centre(Row("SoundButton")));
  ASSERT_FALSE(GameSettings::Of(engine).soundOn());
  EXPECT_EQ(mixer->playing(), 0u) << "switching off stops what was sounding";
  TapAndSettle(Centre(Row("CloseButton")));

  const int before = starts;
  PointerDown(ScreenCenter());
  Frames(2);
  ASSERT_EQ(session->state, SceneState::InGame);
  ASSERT_TRUE(RunUntil([&] { return gui->guiActiveState == UIState::SucessLevel; }, 60.0));
  PointerUp(ScreenCenter());
  Frame();
  ASSERT_TRUE(gui->PressResultButton());
  Frames(30);
  EXPECT_GE(events().Count("coin"), 1u);
  EXPECT_EQ(starts, before);
}

// The control: the same session with sound on starts voices, so the test above can fail.
TEST_F(SettingsTest, WithSoundOnTheSameSessionIsHeard) {
  Start();
  PointerDown(ScreenCenter());
  Frames(2);
  ASSERT_TRUE(RunUntil([&] { return gui->guiActiveState == UIState::SucessLevel; }, 60.0));
  EXPECT_GT(starts, 5);
}

}  // namespace
}  // namespace ff

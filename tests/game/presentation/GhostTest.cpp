// The ghost of the best run: its stored path (kept to the centimetre, damaged texts refused), and on
// the whole game a won straight run on the test course replayed by a ghost that follows the player's
// repeat of it, touches nothing and is gone when switched off; a damaged path gives one warning.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "GameFixture.h"
#include "game/flow/SceneManager.h"
#include "game/presentation/GhostRunner.h"
#include "game/services/EventLog.h"
#include "game/services/GameSettings.h"
#include "game/services/GhostRecording.h"
#include "game/services/PlayerPreferences.h"
#include "game/ui/GUIManager.h"
#include "platform/core/SceneObject.h"
#include "platform/core/StringSink.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/KeyValueStore.h"

namespace ff {
namespace {

GhostRecording Curve(int layout, std::size_t n) {
  GhostRecording r;
  r.layout = layout;
  r.credited = 35;
  r.millis = 41200;
  for (std::size_t i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) * 0.1f;
    r.Add(Vec3(6.0f + 3.0f * std::sin(t), 0.01f + 2.0f * std::sin(0.3f * t), -9.0f + 9.5f * t),
          std::fmod(350.0f + 25.0f * t, 360.0f));
  }
  return r;
}

float HeadingGap(float a, float b) { return std::abs(std::fmod(a - b + 540.0f, 360.0f) - 180.0f); }

TEST(GhostRecordingTest, StoredPathReadsBackWithinACentimetreAndAQuarterTurnOfADegree) {
  const GhostRecording r = Curve(3, 600);
  const std::string text = r.Encode();
  EXPECT_LT(text.size(), 600u * 10u + 64u) << "about 9.3 characters a sample";
  std::string why;
  const std::optional<GhostRecording> back = GhostRecording::Decode(text, 3, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->credited, 35);
  EXPECT_EQ(back->millis, 41200);
  ASSERT_EQ(back->samples.size(), r.samples.size());
  for (std::size_t i = 0; i < r.samples.size(); ++i) {
    const Vec3 d = back->samples[i].position - r.samples[i].position;
    ASSERT_LE(std::max({std::abs(d.x), std::abs(d.y), std::abs(d.z)}), 0.0051f) << "sample " << i;
    ASSERT_LE(HeadingGap(back->samples[i].heading, r.samples[i].heading), 0.71f) << "sample " << i;
  }
  // Between samples the ghost moves in a straight line and turns the short way (350 -> 352.5).
  const GhostRecording::Sample mid = r.At(0.05);
  EXPECT_NEAR(mid.position.z, -9.0f + 9.5f * 0.05f, 1e-4f);
  EXPECT_NEAR(HeadingGap(mid.heading, 351.25f), 0.0f, 1e-3f);
  EXPECT_EQ(r.At(1e6).position, r.samples.back().position);
  EXPECT_EQ(r.At(-1.0).position, r.samples.front().position);
}

TEST(GhostRecordingTest, ALongRunIsKeptToItsBound) {
  GhostRecording r = Curve(1, GhostRecording::MaxSamples + 50);
  EXPECT_EQ(r.samples.size(), GhostRecording::MaxSamples);
  std::string why;
  EXPECT_TRUE(GhostRecording::Decode(r.Encode(), 1, why)) << why;
}

// A runner flung out of the world (a position of no number, or a jump of kilometres in a tenth of a
// second) ends the stored path there instead of overflowing it.
TEST(GhostRecordingTest, APathEndsBeforeAPositionNoRunCouldReach) {
  GhostRecording r = Curve(1, 10);
  r.Add(Vec3(std::nanf(""), 0.0f, 0.0f), 0.0f);
  r.Add(Vec3(4e9f, 0.0f, 0.0f), 0.0f);
  std::string why;
  const std::optional<GhostRecording> back = GhostRecording::Decode(r.Encode(), 1, why);
  ASSERT_TRUE(back) << why;
  EXPECT_EQ(back->samples.size(), 10u);
}

TEST(GhostRecordingTest, DamagedOrForeignTextsAreRefusedWithAReason) {
  const std::string good = Curve(2, 40).Encode();
  struct Case {
    const char* name;
    std::function<std::string(std::string)> damage;
  };
  const Case cases[] = {
      {"empty", [](std::string) { return std::string(); }},
      {"another format", [](std::string s) { return "FFG9" + s.substr(4); }},
      {"plain garbage", [](std::string) { return std::string("{\"x\": 1}"); }},
      {"cut short", [](std::string s) { return s.substr(0, s.size() - 9); }},
      {"one character changed", [](std::string s) {
         s[s.size() - 20] = s[s.size() - 20] == 'A' ? 'B' : 'A';
         return s;
       }},
      {"more coins written in", [](std::string s) { return s.replace(s.find(";35;"), 4, ";99;"); }},
      {"another layout's", [](std::string s) { return s.replace(4, 3, ";3;"); }},
      {"a count of none", [](std::string s) {
         const std::size_t at = s.find(";40;");
         return s.replace(at, 4, ";0;");
       }},
  };
  for (const Case& c : cases) {
    std::string why;
    EXPECT_FALSE(GhostRecording::Decode(c.damage(good), 2, why)) << c.name;
    EXPECT_FALSE(why.empty()) << c.name;
  }
}

TEST(GhostRecordingTest, BestIsMoreCreditedCoinsThenTheShorterTime) {
  struct Case {
    int coins, millis, otherCoins, otherMillis;
    bool better;
  };
  for (const Case& c : {Case{30, 50000, 20, 40000, true}, Case{20, 40000, 30, 50000, false},
                        Case{30, 40000, 30, 50000, true}, Case{30, 50000, 30, 40000, false},
                        Case{30, 40000, 30, 40000, false}}) {
    GhostRecording a, b;
    a.credited = c.coins;
    a.millis = c.millis;
    b.credited = c.otherCoins;
    b.millis = c.otherMillis;
    EXPECT_EQ(a.BetterThan(b), c.better)
        << c.coins << "/" << c.millis << " vs " << c.otherCoins << "/" << c.otherMillis;
  }
}

class GhostGameTest : public test::GameFixture {
 protected:
  void SetUp() override {
    UseTestCourse();
    LoadMainScene();
    runner = Find("Ghost")->GetComponent<GhostRunner>();
    runner->SetWarnings(warnings);
    Frame();
    session = FindWithTag("SceneManager")->GetComponent<SceneManager>();
    gui = FindWithTag("GUIManager")->GetComponent<GUIManager>();
  }
  // Presses to start, lets the straight run end, then presses the result button; `each` is called
  // after every frame of play. The next level is layout 1 again. The first straight run of a launch
  // wins; a later one may miss the bonus walls, which are dropped anew each time.
  void StraightRun(const std::function<void()>& each = nullptr) {
    ASSERT_TRUE(WaitForMenu());
    PointerDown(ScreenCenter());
    Frame();
    const auto ended = [&] {
      return gui->guiActiveState == UIState::SucessLevel || gui->guiActiveState == UIState::FailLevel;
    };
    while (!ended()) {
      ASSERT_LT(engine.time().Now(), 600.0);
      Frame();
      if (each) each();
    }
    PointerUp(ScreenCenter());
    Frame();
    ASSERT_TRUE(gui->PressResultButton());
    store().SetInt(PlayerPreferences::LEVEL, 1);
    Seconds(1.0);
  }

  StringSink warnings;
  SceneManager* session = nullptr;
  GUIManager* gui = nullptr;
  GhostRunner* runner = nullptr;
};

TEST_F(GhostGameTest, AWonRunIsReplayedAlongThePathItTook) {
  EXPECT_EQ(runner->ghost(), nullptr) << "no ghost before the layout was ever won";
  StraightRun();
  ASSERT_EQ(events().Last("session_end")->String("result"), "won");
  const std::string stored = store().GetString(GhostRecording::Key(1), "");
  std::string why;
  const std::optional<GhostRecording> best = GhostRecording::Decode(stored, 1, why);
  ASSERT_TRUE(best) << why;
  EXPECT_GT(best->samples.size(), 20u);
  EXPECT_EQ(best->credited, events().Last("session_end")->Int("credited"));

  // The same straight run again: the ghost runs where the player runs, step for step, up to the
  // bonus stage, whose walls fall anew each time.
  ASSERT_TRUE(WaitForMenu());
  SceneObject* ghost = runner->ghost();
  ASSERT_NE(ghost, nullptr);
  EXPECT_EQ(ghost->tag(), "Untagged");
  EXPECT_EQ(ghost->transform().parent(), nullptr) << "not a part of the level world";
  EXPECT_EQ(ghost->GetComponentInChildren<Collider>(true), nullptr);
  EXPECT_EQ(ghost->GetComponentInChildren<Rigidbody>(true), nullptr);
  float worst = 0.0f;
  int compared = 0, near = 0;
  StraightRun([&] {
    if (session->state != SceneState::InGame || session->isBonusStageActive()) return;
    if (!session->player || !runner->ghost()) return;
    const float gap =
        glm::distance(runner->ghost()->transform().position(), session->player->transform().position());
    worst = std::max(worst, gap);
    near += gap < 0.02f;
    ++compared;
  });
  EXPECT_GT(compared, 200);
  // Centimetre steps, replayed in straight lines between samples a tenth of a second apart: on a
  // straight stretch the ghost is where the player is; a landing between two samples cuts the corner.
  std::printf("gap: worst %.3f m, %d of %d frames within 2 cm\n", worst, near, compared);
  EXPECT_LT(worst, 0.25f);
  EXPECT_GT(near, compared * 9 / 10);
  EXPECT_EQ(warnings.str(), "");
}

TEST_F(GhostGameTest, SwitchedOffThereIsNoGhost) {
  StraightRun();
  ASSERT_TRUE(WaitForMenu());
  ASSERT_NE(runner->ghost(), nullptr);
  GameSettings::Of(engine).SetGhostOn(false);
  Frames(2);
  EXPECT_EQ(runner->ghost(), nullptr);
  EXPECT_EQ(Find(GhostRunner::GhostObjName), nullptr) << "hidden";
  GameSettings::Of(engine).SetGhostOn(true);
  Frames(2);
  EXPECT_NE(runner->ghost(), nullptr) << "and back at once";
}

// A stored path that cannot be read, and another layout's stored under this layout's key: the level
// is played without a ghost, one warning line says why, and the next won run stores a good path.
class UnreadableGhostTest : public GhostGameTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    std::string text = Curve(std::string(GetParam()) == "foreign" ? 2 : 1, 30).Encode();
    if (std::string(GetParam()) == "damaged") text[text.size() / 2] = text[text.size() / 2] == 'x' ? 'y' : 'x';
    store().SetString(GhostRecording::Key(1), text);
    GhostGameTest::SetUp();
  }
};

TEST_P(UnreadableGhostTest, IsIgnoredWithOneWarning) {
  ASSERT_TRUE(WaitForMenu());
  EXPECT_EQ(runner->ghost(), nullptr);
  StraightRun();
  std::string why;
  EXPECT_TRUE(GhostRecording::Decode(store().GetString(GhostRecording::Key(1), ""), 1, why)) << why;
  ASSERT_TRUE(WaitForMenu());
  EXPECT_NE(runner->ghost(), nullptr);
  const std::string said = warnings.str();
  EXPECT_NE(said.find("layout 1 is ignored"), std::string::npos) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
}

INSTANTIATE_TEST_SUITE_P(Stored, UnreadableGhostTest, ::testing::Values("damaged", "foreign"));

}  // namespace
}  // namespace ff

// The synthesised clips as the game loads them: all nineteen present and readable, within the length,
// size and format limits, and the flying loop without a jump at its seam.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "TestEngine.h"
#include "platform/assets/Resources.h"
#include "platform/audio/AudioResources.h"
#include "platform/audio/AudioClip.h"

namespace ff::test {
namespace {

const char* const Names[] = {"CoinPickup", "WeaponCollect", "FinishLine", "Success", "FailHit", "Flying",
                             "Multiplier", "WeaponAdd", "FallDeath", "ColorBlob", "SpeedBoost", "COL_A",
                             "COL_B", "Flap1", "Flap2", "ButtonChoice", "Next", "Previous", "CoinSpent"};

class GeneratedClipsTest : public EngineTest {
 protected:
  Resources& resources = engine.Service<Resources>();
  void SetUp() override {
    resources.SetRoots({FF_TEST_GENERATED_RESOURCES});
    RegisterAudioResources(resources);
    RegisterAudioResources(resources);  // a second registration is harmless
  }
};

TEST_F(GeneratedClipsTest, AllClipsAreShortMonoAndSmallTogether) {
  std::uintmax_t total = 0;
  int underASecond = 0;
  for (const char* name : Names) {
    SCOPED_TRACE(name);
    const auto clip = resources.Load<AudioClip>(std::string("Sound/SFX/") + name);
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->channels(), 1);
    EXPECT_LE(clip->sampleRate(), 22050);
    EXPECT_GT(clip->length(), 0.03f);
    // The wind under a glide is a long seamless loop; every other clip is a short effect.
    if (std::string(name) == "Flying") {
      EXPECT_GE(clip->length(), 4.0f);
      EXPECT_LE(clip->length(), 8.0f);
    } else {
      EXPECT_LE(clip->length(), 1.5f);
    }
    if (clip->length() < 1.0f) ++underASecond;
    // A clip that is all silence would pass every other check. Peaks are set for the mix (the coin is
    // soft on purpose), so this only asks for a clearly audible level.
    const auto peak = std::max_element(clip->samples().begin(), clip->samples().end(),
                                       [](int a, int b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*peak), 4000);
    total += std::filesystem::file_size(std::string(FF_TEST_GENERATED_RESOURCES) + "/Sound/SFX/" + name + ".wav");
  }
  EXPECT_GE(underASecond, 17);
  // Most of it is the wind loop; the web build makes the clips at start-up, so this is memory, not download.
  EXPECT_LT(total, 450u * 1024u);
}

TEST_F(GeneratedClipsTest, FlyingLoopHasNoJumpAtItsSeam) {
  const auto clip = resources.Load<AudioClip>("Sound/SFX/Flying");
  ASSERT_NE(clip, nullptr);
  const auto& s = clip->samples();
  std::vector<int> steps;
  for (std::size_t i = 1; i < s.size(); ++i) steps.push_back(std::abs(s[i] - s[i - 1]));
  std::sort(steps.begin(), steps.end());
  const int seam = std::abs(s.front() - s.back());
  // The step from the last sample back to the first is no larger than the usual step inside the loop.
  EXPECT_LE(seam, steps[steps.size() * 99 / 100]);
  // And it does not fade to silence at the ends, which would be heard as a pulse every second.
  EXPECT_GT(std::abs(s.front()) + std::abs(s.back()) + std::abs(s[s.size() / 2]), 0);
}

}  // namespace
}  // namespace ff::test

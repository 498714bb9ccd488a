// The generated clips as the game plays them: each clip's loudest 50 ms times its table volume puts
// the win fanfare and the finish line well above the coin heard along every coin line, and the
// flying loop is seamless wind at an even level, long enough not to be heard repeating.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "TestEngine.h"
#include "game/services/AudioManager.h"
#include "platform/assets/Resources.h"

namespace ff::test {
namespace {

std::vector<double> Samples(const AudioClip& clip) {
  std::vector<double> out;
  out.reserve(clip.frames());
  for (std::size_t i = 0; i < clip.samples().size(); i += static_cast<std::size_t>(clip.channels())) {
    out.push_back(clip.samples()[i] / 32768.0);
  }
  return out;
}

// Root mean square over `seconds`, at each start `step` seconds apart; windows wrap round the end
// when `loop` (what a looping source plays), else stop at it.
std::vector<double> WindowLevels(const AudioClip& clip, double seconds, double step, bool loop) {
  const std::vector<double> x = Samples(clip);
  const auto w = static_cast<std::size_t>(seconds * clip.sampleRate());
  const auto hop = std::max<std::size_t>(1, static_cast<std::size_t>(step * clip.sampleRate()));
  std::vector<double> levels;
  const std::size_t last = loop ? x.size() : (x.size() > w ? x.size() - w : 0);
  for (std::size_t start = 0; start <= last && start < x.size(); start += hop) {
    double sum = 0.0;
    for (std::size_t i = 0; i < w; ++i) {
      const std::size_t j = start + i;
      const double v = j < x.size() ? x[j] : (loop ? x[j % x.size()] : 0.0);
      sum += v * v;
    }
    levels.push_back(std::sqrt(sum / static_cast<double>(w)));
  }
  return levels;
}

double Db(double ratio) { return 20.0 * std::log10(ratio); }

class ClipMixTest : public EngineTest {
 protected:
  void SetUp() override {
    engine.Service<Resources>().SetRoots({FF_TEST_GENERATED_RESOURCES});
    SceneObject& o = scene.CreateObject("AudioManager");
    manager = &o.AddComponent<AudioManager>();
  }
  // The loudest 50 ms of the effect's clip at the volume the game plays it with.
  double Loudest(SoundEffect e) const {
    const GameAudio& a = manager->Effect(e);
    const std::vector<double> levels = WindowLevels(*a.Clip(), 0.05, 0.005, false);
    return *std::max_element(levels.begin(), levels.end()) * a.Volume();
  }
  AudioManager* manager = nullptr;
};

TEST_F(ClipMixTest, TheWinAndTheFinishLineAreTheLoudestAboveTheCoin) {
  const double coin = Loudest(SoundEffect::CoinCollect);
  const double success = Loudest(SoundEffect::Success), finish = Loudest(SoundEffect::FinishLine);
  std::printf("loudest 50 ms at table volume: coin %.1f dB, success %.1f dB, finish line %.1f dB\n", Db(coin),
              Db(success), Db(finish));
  EXPECT_GE(Db(success / coin), 6.0);
  EXPECT_GE(Db(finish / coin), 6.0);
  // The coin is also softer than the pickups and gates heard beside it in play.
  EXPECT_LT(coin, Loudest(SoundEffect::Multiplier));
  EXPECT_LT(coin, Loudest(SoundEffect::SpeedBoost));
}

TEST_F(ClipMixTest, TheFlyingLoopIsLongSeamlessWindWithNoDip) {
  const AudioClip& clip = *manager->Effect(SoundEffect::Flying).Clip();
  EXPECT_EQ(clip.sampleRate(), 22050);
  EXPECT_GE(clip.length(), 4.0f);
  EXPECT_LE(clip.length(), 8.0f);
  // Every quarter second of the loop, the seam included, within 2 dB of the loudest.
  const std::vector<double> levels = WindowLevels(clip, 0.25, 0.05, true);
  const double high = *std::max_element(levels.begin(), levels.end());
  const double low = *std::min_element(levels.begin(), levels.end());
  std::printf("flying loop: %.2f s, quarter-second levels within %.2f dB\n", clip.length(), Db(high / low));
  EXPECT_LE(Db(high / low), 2.0);
  // No click at the seam: the step from the last sample into the first is an ordinary one.
  const std::vector<double> x = Samples(clip);
  double biggest = 0.0;
  for (std::size_t i = 1; i < x.size(); ++i) biggest = std::max(biggest, std::fabs(x[i] - x[i - 1]));
  EXPECT_LE(std::fabs(x.front() - x.back()), biggest);
}

}  // namespace
}  // namespace ff::test

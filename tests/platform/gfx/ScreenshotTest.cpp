// The game binary's screenshots under Xvfb: the main menu, play and the result screen are drawn (not
// blank), differ from one another and show the interface's text. Skipped, with a message, where
// Xvfb cannot start. The binary is the build's app/featherfall, or $FF_FEATHERFALL when set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>

#include "platform/ui/Sprite.h"

namespace ff {
namespace {

namespace fs = std::filesystem;

std::string Binary() {
  if (const char* b = std::getenv("FF_FEATHERFALL")) return b;
  char self[4096] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof(self) - 1);
  if (n <= 0) return {};
  return (fs::path(std::string(self, static_cast<std::size_t>(n))).parent_path().parent_path() / "app" / "featherfall").string();
}

std::string Quote(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

struct Shots;

class ScreenshotTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new fs::path(fs::temp_directory_path() / ("ff_screens_" + std::to_string(getpid())));
    fs::create_directories(*dir_);
    if (std::system("xvfb-run -a true > /dev/null 2>&1") != 0) {
      skip_ = "Xvfb cannot start here (xvfb-run -a true failed)";
      return;
    }
    binary_ = Binary();
    if (binary_.empty() || !fs::exists(binary_)) skip_ = "the game binary is not built: " + binary_;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*dir_, ec);
    delete dir_;
  }
  void SetUp() override {
    if (!skip_.empty()) GTEST_SKIP() << skip_;
  }

  // The frame at game time `at`, with a fresh player record so the first level plays.
  static std::shared_ptr<const Sprite> Shot(const std::string& name, double at, bool autoplay) {
    const fs::path file = *dir_ / (name + ".png");
    const fs::path data = *dir_ / ("data-" + name);
    // The GL driver is loaded and unloaded by the window library; what it leaves behind is the
    // driver's, reported from a module already gone, so leak checking is off for these runs only
    // (the sanitizers still watch every access, and the headless tests check our own leaks).
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " + Quote(binary_) + " --screenshot " +
                            Quote(file.string()) + " --at " + std::to_string(at) + (autoplay ? " --autoplay" : "") +
                            " --seed 7 --data-dir " + Quote(data.string()) + " > " + Quote((*dir_ / (name + ".log")).string()) +
                            " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no screenshot written: " << file;
    if (!in.good()) return nullptr;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Sprite::FromPng(file.string(), bytes.str());
  }

  static double MeanDifference(const Sprite& a, const Sprite& b) {
    double sum = 0.0;
    for (std::size_t i = 0; i < a.pixels().size(); ++i) sum += std::abs(int(a.pixels()[i]) - int(b.pixels()[i]));
    return sum / static_cast<double>(a.pixels().size());
  }
  static std::size_t DistinctColours(const Sprite& s) {
    std::set<std::uint32_t> colours;
    for (std::size_t i = 0; i + 3 < s.pixels().size(); i += 4) {
      colours.insert(std::uint32_t(s.pixels()[i]) << 16 | std::uint32_t(s.pixels()[i + 1]) << 8 | s.pixels()[i + 2]);
    }
    return colours.size();
  }
  // Pure white pixels in the top fifth, where the interface's headings and counters sit; the sky
  // there is never white.
  static int WhiteInTopBand(const Sprite& s) {
    int n = 0;
    for (int y = s.height() * 4 / 5; y < s.height(); ++y) {
      for (int x = 0; x < s.width(); ++x) {
        const std::uint8_t* p = &s.pixels()[(static_cast<std::size_t>(y) * s.width() + x) * 4];
        if (p[0] > 245 && p[1] > 245 && p[2] > 245) ++n;
      }
    }
    return n;
  }

  static const struct Shots& Taken();

  static inline fs::path* dir_ = nullptr;
  static inline std::string binary_;
  static inline std::string skip_;
};

// Taken once for the suite: three runs of the game are the slow part.
struct Shots {
  std::shared_ptr<const Sprite> menu, play, result;
};

TEST_F(ScreenshotTest, MenuPlayAndResultAreDrawnAndDifferFromOneAnother) {
  const Shots& s = Taken();
  ASSERT_TRUE(s.menu && s.play && s.result);
  for (const Sprite* shot : {s.menu.get(), s.play.get(), s.result.get()}) {
    SCOPED_TRACE(shot->name());
    // Drawn at the render resolution GameManager picks for a 1080 x 1920 phone.
    EXPECT_EQ(shot->width(), 720);
    EXPECT_EQ(shot->height(), 1280);
    EXPECT_GT(DistinctColours(*shot), 200u) << "looks blank";
  }
  EXPECT_GT(MeanDifference(*s.menu, *s.play), 4.0);
  EXPECT_GT(MeanDifference(*s.play, *s.result), 4.0);
  EXPECT_GT(MeanDifference(*s.menu, *s.result), 4.0);
}

TEST_F(ScreenshotTest, EachScreenShowsTheInterfacesText) {
  const Shots& s = Taken();
  ASSERT_TRUE(s.menu && s.play && s.result);
  for (const Sprite* shot : {s.menu.get(), s.play.get(), s.result.get()}) {
    SCOPED_TRACE(shot->name());
    EXPECT_GT(WhiteInTopBand(*shot), 300) << "no interface text at the top";
  }
}

const Shots& ScreenshotTest::Taken() {
  static const Shots shots{Shot("menu", 2.0, false), Shot("play", 14.0, true), Shot("result", 63.0, true)};
  return shots;
}

TEST_F(ScreenshotTest, AMissingTimeIsAUsageErrorAndNoFileAppears) {
  const fs::path file = *dir_ / "none.png";
  const std::string cmd = "xvfb-run -a " + Quote(binary_) + " --screenshot " + Quote(file.string()) + " > /dev/null 2>&1";
  EXPECT_NE(std::system(cmd.c_str()), 0);
  EXPECT_FALSE(fs::exists(file));
}

}  // namespace
}  // namespace ff

// The game binary's screenshots under Xvfb: the main menu, play and the result screen are drawn (not
// blank), differ from one another, show the interface's text (told apart from the world by the same
// frame drawn without the interface) and the first layout's mood in the sky, the fog and the roads. Skipped, with a message, where
// Xvfb cannot start. The binary is the build's app/featherfall, or $FF_FEATHERFALL when set.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Ci.h"
#include "platform/math/Hsv.h"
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

// A frame as the player sees it and the same frame without the interface.
struct Pair {
  std::shared_ptr<const Sprite> shot, world;
};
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
    // Only a missing display server is a reason to skip; a game binary that is not there is a fault.
    if (binary_.empty() || !fs::exists(binary_)) missing_ = "the game binary is not built: " + binary_;
  }
  static void TearDownTestSuite() {
    std::error_code ec;
    fs::remove_all(*dir_, ec);
    delete dir_;
  }
  void SetUp() override {
    if (!skip_.empty()) {
      if (test::UnderCi()) FAIL() << skip_ << "; under CI=true that is a failure";
      GTEST_SKIP() << skip_;
    }
    if (!missing_.empty()) FAIL() << missing_;
  }

  // The frame at game time `at` with a fresh player record, so the first level plays, and the same
  // frame without the interface.
  static Pair Shot(const std::string& name, double at, bool autoplay) {
    const fs::path file = *dir_ / (name + ".png"), world = *dir_ / (name + "-world.png");
    const fs::path data = *dir_ / ("data-" + name);
    // The GL driver is loaded and unloaded by the window library; what it leaves behind is the
    // driver's, reported from a module already gone, so leak checking is off for these runs only
    // (the sanitizers still watch every access, and the headless tests check our own leaks).
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 FF_SCREENSHOT_WORLD_ONLY=" + Quote(world.string()) +
                            " xvfb-run -a -s '-screen 0 1280x1024x24' " + Quote(binary_) + " --screenshot " +
                            Quote(file.string()) + " --at " + std::to_string(at) + (autoplay ? " --autoplay" : "") +
                            " --seed 7 --data-dir " + Quote(data.string()) + " > " + Quote((*dir_ / (name + ".log")).string()) +
                            " 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    return {Load(file), Load(world)};
  }
  static std::shared_ptr<const Sprite> Load(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in.good()) << "no screenshot written: " << file;
    if (!in.good()) return nullptr;
    std::stringstream bytes;
    bytes << in.rdbuf();
    return Sprite::FromPng(file.string(), bytes.str());
  }

  // The moments worth a picture, from the events of a headless autoplay run with the same seed: a
  // glide on a full stack (the player sheds a wing while holding 20 or more) and the success screen
  // (1 s after it is asked for, once its panels are in; the autopilot presses on 2 s after).
  struct Moments {
    double glide = -1.0, success = -1.0;
  };
  static Moments FromEvents() {
    Moments m;
    const fs::path events = *dir_ / "events.jsonl";
    const std::string cmd = "ASAN_OPTIONS=detect_leaks=0 " + Quote(binary_) + " --headless --autoplay --seed 7 --levels 1 --data-dir " +
                            Quote((*dir_ / "data-run").string()) + " --events " + Quote(events.string()) + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(events);
    for (std::string line; std::getline(in, line);) {
      const nlohmann::json e = nlohmann::json::parse(line);
      const std::string name = e.value("event", "");
      if (m.glide < 0.0 && name == "wings" && e.value("runner", "") == "Player" && e.value("delta", 0) < 0 &&
          e.value("count", 0) - e.value("delta", 0) >= 20) {
        m.glide = e.value("t", 0.0) + 0.2;
      }
      if (m.success < 0.0 && name == "ui_state" && e.value("state", "") == "SucessLevel") m.success = e.value("t", 0.0) + 1.0;
    }
    return m;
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
  static const std::uint8_t* At(const Sprite& s, int x, int y) {
    return &s.pixels()[(static_cast<std::size_t>(y) * s.width() + x) * 4];
  }
  // Near-white pixels that the interface put there: the interface's text is white, and neither the
  // sky, the fog nor the course ever is. Rows from `fromRow` (bottom-up) to the top.
  static int InterfaceWhite(const Pair& p, int fromRow = 0) {
    int n = 0;
    for (int y = fromRow; y < p.shot->height(); ++y) {
      for (int x = 0; x < p.shot->width(); ++x) {
        const std::uint8_t *a = At(*p.shot, x, y), *b = At(*p.world, x, y);
        const bool white = a[0] > 235 && a[1] > 235 && a[2] > 235;
        const bool changed = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 60;
        if (white && changed) ++n;
      }
    }
    return n;
  }

  static const struct Shots& Taken();

  static inline fs::path* dir_ = nullptr;
  static inline std::string binary_;
  static inline std::string skip_, missing_;
};

// Taken once for the suite: the runs of the game are the slow part.
struct Shots {
  Pair menu, play, result;
  bool ok() const { return menu.shot && menu.world && play.shot && play.world && result.shot && result.world; }
};

TEST_F(ScreenshotTest, MenuPlayAndResultAreDrawnAndDifferFromOneAnother) {
  const Shots& s = Taken();
  ASSERT_TRUE(s.ok());
  for (const Sprite* shot : {s.menu.shot.get(), s.play.shot.get(), s.result.shot.get()}) {
    SCOPED_TRACE(shot->name());
    // Drawn at the render resolution GameManager picks for a 1080 x 1920 phone.
    EXPECT_EQ(shot->width(), 720);
    EXPECT_EQ(shot->height(), 1280);
    EXPECT_GT(DistinctColours(*shot), 200u) << "looks blank";
  }
  EXPECT_GT(MeanDifference(*s.menu.shot, *s.play.shot), 4.0);
  EXPECT_GT(MeanDifference(*s.play.shot, *s.result.shot), 4.0);
  EXPECT_GT(MeanDifference(*s.menu.shot, *s.result.shot), 4.0);
}

TEST_F(ScreenshotTest, EachScreenShowsTheInterfacesText) {
  const Shots& s = Taken();
  ASSERT_TRUE(s.ok());
  const int hudBand = 1280 * 4 / 5;  // the top fifth, where the coin counter and the racing position sit
  struct Case {
    const char* name;
    const Pair* pair;
    int minHudWhite, minWhite;
  };
  // Measured: menu 1614 / 22643 (the level map and the tutorial), play 995 / 995 (counter and
  // position only), result 3385 / 15287; the floors sit at about half of that.
  for (const Case& c : {Case{"menu", &s.menu, 800, 10000}, Case{"play", &s.play, 500, 500},
                        Case{"result", &s.result, 1500, 8000}}) {
    SCOPED_TRACE(c.name);
    EXPECT_GT(InterfaceWhite(*c.pair, hudBand), c.minHudWhite) << "no interface text at the top";
    EXPECT_GT(InterfaceWhite(*c.pair), c.minWhite) << "too little interface text on the screen";
  }
  // The result screen dims the whole course behind its panels; play leaves the course in view.
  EXPECT_GT(MeanDifference(*s.result.shot, *s.result.world), 40.0);
  EXPECT_LT(MeanDifference(*s.play.shot, *s.play.world), 10.0);
}

TEST_F(ScreenshotTest, TheFirstLayoutsMoodColoursSkyFogAndRoads) {
  const Shots& s = Taken();
  ASSERT_TRUE(s.ok());
  // Layout 1's main colour is (0.42, 0.78, 0.55): the top of the sky shows it as it is.
  const Sprite& world = *s.play.world;
  const std::uint8_t* sky = At(world, 4, world.height() - 2);
  EXPECT_NEAR(sky[0], 107, 4);
  EXPECT_NEAR(sky[1], 199, 4);
  EXPECT_NEAR(sky[2], 140, 4);

  // The far course sinks into the fog's pale, bright haze (0.82, 0.98, 0.87): the road's pixels high
  // in the frame (far away) lie much nearer that colour than those at its foot. Road pixels are those
  // bluer than they are green, which neither the sky nor the fog is.
  auto fogDistance = [](const std::uint8_t* p) {
    return std::hypot(p[0] - 208.0, p[1] - 249.0, p[2] - 223.0);
  };
  double far = 0.0, near = 0.0;
  int farCount = 0, nearCount = 0;
  for (int y = 0; y < world.height(); ++y) {
    for (int x = 0; x < world.width(); x += 2) {
      const std::uint8_t* p = At(world, x, y);
      if (p[2] <= p[1] + 10) continue;
      if (y < world.height() / 5) {
        near += fogDistance(p);
        ++nearCount;
      } else if (y > world.height() * 3 / 4) {
        far += fogDistance(p);
        ++farCount;
      }
    }
  }
  ASSERT_GT(nearCount, 1000);
  ASSERT_GT(farCount, 100);
  EXPECT_LT(far / farCount, 0.6 * (near / nearCount)) << "the far road is not fogged";

  // The road under the camera takes the layout's saturated plum walking surface (0.55, 0.38, 0.82),
  // not the template's green (0.42, 0.78, 0.55) that it would keep if the mood never reached it.
  std::vector<float> hue, saturation;
  for (int y = 10; y < 60; ++y) {
    for (int x = 200; x < 520; x += 4) {
      const std::uint8_t* p = At(world, x, y);
      const Hsv c = Hsv::FromRgb(Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f));
      hue.push_back(c.h);
      saturation.push_back(c.s);
    }
  }
  std::nth_element(hue.begin(), hue.begin() + hue.size() / 2, hue.end());
  std::nth_element(saturation.begin(), saturation.begin() + saturation.size() / 2, saturation.end());
  EXPECT_NEAR(hue[hue.size() / 2], 0.73f, 0.05f);
  EXPECT_GT(saturation[saturation.size() / 2], 0.35f);
}

const Shots& ScreenshotTest::Taken() {
  static const Shots shots = [] {
    const Moments m = FromEvents();
    EXPECT_GT(m.glide, 0.0) << "the autoplay run had no glide on a full stack";
    EXPECT_GT(m.success, 0.0) << "the autoplay run reached no success screen";
    return Shots{Shot("menu", 2.0, false), Shot("play", m.glide, true), Shot("result", m.success, true)};
  }();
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

// Scripted input: actions reach the engine in the frame whose game time reaches them, and a bad
// script names its file and the place of the fault.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include <unistd.h>

#include "TestEngine.h"
#include "app/ScriptedInput.h"
#include "platform/assets/ContentError.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/core/Behaviour.h"
#include "platform/core/SceneObject.h"

namespace ff {
namespace {

using app::ScriptedInput;

// Notes what every frame update saw of the pointer and the J key.
class PointerProbe : public Cloneable<PointerProbe> {
 public:
  // One update's view of the input, copied out at that moment because the engine's input state
  // moves on with the next frame.
  struct Seen {
    int frame;  // 1 for the first frame
    bool pressed, released, held;
    Vec2 position;
    bool keyJ;
  };
  std::vector<Seen> updates;

  // Relies on one entry being added per frame from the first frame on, so frame 6 is entry 5. A
  // frame that was not played, or frame 0, makes at() throw instead of reading a wrong entry.
  const Seen& At(int frame) const { return updates.at(static_cast<std::size_t>(frame - 1)); }
  std::vector<int> FramesPressed() const {
    std::vector<int> out;
    for (const Seen& s : updates)
      if (s.pressed) out.push_back(s.frame);
    return out;
  }

 protected:
  void Update() override {
    const Input& in = engine().input();
    // The frame count is still 0 during the first update, hence the added 1.
    updates.push_back({static_cast<int>(engine().time().FrameCount()) + 1, in.PointerPressed(), in.PointerReleased(),
                       in.PointerHeld(), in.PointerPosition(), in.KeyPressed(Key::J)});
  }
};

class ScriptedInputTest : public test::EngineTest {
 protected:
  // Created as a member, before the test body runs, so the probe's entries start with the first
  // frame played.
  PointerProbe& probe = scene.CreateObject("Probe").AddComponent<PointerProbe>();

  // The script runs ahead of each frame, so what it feeds is already visible to that same frame's
  // Update. Swapping the two calls would shift each expected frame by one.
  void Play(ScriptedInput& script, int frames) {
    for (int i = 0; i < frames; ++i) {
      script.BeforeFrame(engine, 1.0 / 60.0);
      Frame();
    }
  }
};

// At 60 frames a second an action lands in frame t * 60, rounded up: 0.11 s gives 6.6 and so frame
// 7, 0.15 s gives frame 9, 1 s gives frame 60, 1.2 s gives frame 72, and 1.205 s gives 72.3 and so
// frame 73.
TEST_F(ScriptedInputTest, ActionsLandInTheFrameThatReachesTheirTime) {
  ScriptedInput script = ScriptedInput::Parse(
      R"([{"t":0.1,"type":"down","x":540,"y":600},
          {"t":0.11,"type":"move","x":600,"y":600},
          {"t":0.15,"type":"up","x":700,"y":610},
          {"t":1,"type":"key","key":"j"},
          {"t":1.2,"type":"down","x":10,"y":20},
          {"t":1.205,"type":"up","x":30,"y":40}])",
      "steer.json");
  // 80 frames run past the last action in frame 73, so the script must be used up by then.
  Play(script, 80);
  EXPECT_TRUE(script.finished());

  // 0.1 s is frame 6 exactly: a time read as float (0.100000001) would slip to frame 7.
  EXPECT_FALSE(probe.At(5).held);
  EXPECT_TRUE(probe.At(6).pressed);
  EXPECT_TRUE(probe.At(6).held);
  EXPECT_EQ(probe.At(6).position, Vec2(540, 600));
  // Pressed lasts for a single frame, while held stays true through frame 8, where no action
  // arrives.
  EXPECT_FALSE(probe.At(7).pressed);
  EXPECT_EQ(probe.At(7).position, Vec2(600, 600));
  EXPECT_TRUE(probe.At(8).held);
  EXPECT_TRUE(probe.At(9).released);
  // In the frame of the release, held is already false.
  EXPECT_FALSE(probe.At(9).held);
  EXPECT_EQ(probe.At(9).position, Vec2(700, 610));
  EXPECT_TRUE(probe.At(60).keyJ);
  EXPECT_FALSE(probe.At(61).keyJ);
  // A tap shorter than a frame is still a press and a release, in the same frame.
  EXPECT_TRUE(probe.At(72).pressed);
  EXPECT_TRUE(probe.At(73).released);
  // The full list also shows that no other frame of the 80 saw a press.
  EXPECT_EQ(probe.FramesPressed(), (std::vector<int>{6, 72}));
}

TEST_F(ScriptedInputTest, TimesAreGameTimeSoSlowMotionDelaysThem) {
  // At half speed each frame adds 1/120 s of game time, so 0.5 s is reached in frame 60; at full
  // speed it would be frame 30.
  engine.time().SetScale(0.5f);
  ScriptedInput script = ScriptedInput::Parse(R"([{"t":0.5,"type":"down","x":1,"y":2}])", "slow.json");
  Play(script, 70);
  EXPECT_EQ(probe.FramesPressed(), (std::vector<int>{60}));
}

TEST(ScriptedInputParse, BadScriptsNameFileAndPlace) {
  struct Case {
    const char* text;
    // A path to the faulty value, counting actions from 0. A missing field is named where it
    // should have stood, and a fault of the whole document gives an empty path. Broken JSON has no
    // path, so line and column stand in: the first text is 34 characters long and the missing
    // bracket is noticed at column 35.
    const char* pointer;
  } cases[] = {
      {"[{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":2}", "line 1, column 35"},
      {"{\"t\":1}", ""},
      {"[3]", "/0"},
      {"[{\"type\":\"down\",\"x\":1,\"y\":2}]", "/0/t"},
      {"[{\"t\":\"soon\",\"type\":\"down\",\"x\":1,\"y\":2}]", "/0/t"},
      {"[{\"t\":-1,\"type\":\"down\",\"x\":1,\"y\":2}]", "/0/t"},
      {"[{\"t\":2,\"type\":\"down\",\"x\":1,\"y\":2},{\"t\":1,\"type\":\"up\",\"x\":1,\"y\":2}]", "/1/t"},
      {"[{\"t\":1,\"type\":\"tap\",\"x\":1,\"y\":2}]", "/0/type"},
      {"[{\"t\":1,\"type\":\"down\",\"x\":1}]", "/0/y"},
      {"[{\"t\":1,\"type\":\"move\",\"x\":1,\"y\":\"2\"}]", "/0/y"},
      {"[{\"t\":1,\"type\":\"down\",\"x\":1,\"y\":2,\"z\":3}]", "/0/z"},
      {"[{\"t\":1,\"type\":\"key\",\"key\":\"F13\"}]", "/0/key"},
      {"[{\"t\":1,\"type\":\"key\"}]", "/0/key"},
      {"[{\"t\":1,\"type\":\"key\",\"key\":\"J\",\"x\":3}]", "/0/x"},
      {"[{\"t\":1,\"type\":\"up\",\"x\":1,\"y\":2,\"key\":\"J\"}]", "/0/key"},
  };
  for (const Case& c : cases) {
    try {
      ScriptedInput::Parse(c.text, "tests/bad.json");
      // Notes the failure without leaving the loop, so the remaining scripts are still tried. An
      // error of another type is not caught below and fails the test.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "tests/bad.json") << c.text;
      EXPECT_EQ(e.pointer(), c.pointer) << c.text << " -> " << e.what();
    }
  }
}

TEST(ScriptedInputParse, EmptyScriptIsFineAndAMissingFileIsNamed) {
  ScriptedInput empty = ScriptedInput::Parse("[]", "empty.json");
  EXPECT_TRUE(empty.finished());
  // With no last action to take a time from, the end time is 0.
  EXPECT_EQ(empty.endTime(), 0.0);

  const std::string path = ::testing::TempDir() + "no_such_script.json";
  try {
    ScriptedInput::Load(path);
    FAIL() << "expected an error";
  } catch (const FileNotFoundError& e) {
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
  }
  // The process id keeps test runs that share the temporary folder from overwriting each other's
  // file.
  const std::string good = ::testing::TempDir() + "script_load_test_" + std::to_string(::getpid()) + ".json";
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before Load reads it.
  std::ofstream(good) << R"([{"t":0,"type":"key","key":"Space"},{"t":2,"type":"key","key":"Left"}])";
  ScriptedInput loaded = ScriptedInput::Load(good);
  // Stops the test on a wrong count, since the next lines index both actions.
  ASSERT_EQ(loaded.actions().size(), 2u);
  EXPECT_EQ(loaded.actions()[0].key, Key::Space);
  // The script's name for a key can be shorter than the enumerator: "Left" becomes LeftArrow.
  EXPECT_EQ(loaded.actions()[1].key, Key::LeftArrow);
  EXPECT_EQ(loaded.endTime(), 2.0);
  std::remove(good.c_str());
}

}  // namespace
}  // namespace ff

// The animation state machine: parameters, transitions, triggers, exit times, poses, and the checks on
// a machine's description.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/anim/Animator.h"
#include "platform/anim/AnimatorSystem.h"

namespace ff::test {
namespace {

using Mode = AnimatorSettings::ConditionMode;
// Poses as a game would number them.
constexpr AnimatorPose IdlePose = 1, RunPose = 2, FallPose = 3, WinPose = 4;
using Type = AnimatorSettings::ParameterType;

// A runner's machine as content would describe it: bools drive states, "Wave" is a one-shot trigger.
AnimatorSettings RunnerMachine() {
  // Tests below spoil this machine by index (transitions[1] is Idle to Run, transitions[4] Idle to
  // Wave, states[2] Fall), so reordering these lists changes what they check.
  AnimatorSettings s;
  s.parameters = {{"Idle", Type::Bool, true, 0}, {"Walking", Type::Bool}, {"Falling", Type::Bool},
                  {"Win", Type::Bool}, {"Wave", Type::Trigger}, {"Level", Type::Int}};
  // The third field is the clip length in seconds and the last says whether the phase wraps or
  // holds at the end. With no default state named, the machine starts in Idle, the first one
  // listed.
  s.states = {{"Idle", IdlePose, 2.0f, 1.0f, true},
              {"Run", RunPose, 0.5f, 1.0f, true},
              {"Fall", FallPose, 1.0f, 1.0f, true},
              {"Win", WinPose, 1.0f, 1.0f, false},
              {"Wave", IdlePose, 0.5f, 1.0f, false}};
  // An empty source means any state. Wave's way back has no condition and relies on its exit time:
  // 1.0 is one full pass of the clip.
  s.transitions = {
      {"", "Win", {{"Win", Mode::If, 0}}, false, 1.0f, false},
      {"Idle", "Run", {{"Walking", Mode::If, 0}}, false, 1.0f, false},
      {"Run", "Fall", {{"Falling", Mode::If, 0}}, false, 1.0f, false},
      {"Fall", "Run", {{"Falling", Mode::IfNot, 0}}, false, 1.0f, false},
      {"Idle", "Wave", {{"Wave", Mode::If, 0}}, false, 1.0f, false},
      {"Wave", "Idle", {}, true, 1.0f, false},
  };
  return s;
}

class AnimatorTest : public EngineTest {
 protected:
  Animator& Make(AnimatorSettings s = RunnerMachine()) {
    return scene.CreateObject("Runner").AddComponent<Animator>(std::move(s));
  }
};

TEST_F(AnimatorTest, BoolsSwitchStatesInTheFrameTheyAreSetAndThePoseFollows) {
  Animator& a = Make();
  EXPECT_EQ(a.stateName(), "Idle");
  EXPECT_EQ(a.pose(), IdlePose);
  EXPECT_TRUE(a.GetBool("Idle"));  // declared default

  Frame();
  // One frame of 1/60 s in a state 2 s long gives about 0.0083: normalized time counts passes of
  // the clip, not seconds.
  EXPECT_NEAR(a.normalizedTime(), (1.0f / 60.0f) / 2.0f, 1e-6f);

  EXPECT_TRUE(a.SetBool("Walking", true));
  Frame();
  EXPECT_EQ(a.stateName(), "Run");
  EXPECT_EQ(a.pose(), RunPose);
  EXPECT_FLOAT_EQ(a.normalizedTime(), 0.0f);

  a.SetBool("Falling", true);
  Frame();
  EXPECT_EQ(a.pose(), FallPose);
  a.SetBool("Falling", false);
  Frame();
  EXPECT_EQ(a.pose(), RunPose);  // Walking stayed true all along

  a.SetBool("Win", true);
  Frame();
  EXPECT_EQ(a.pose(), WinPose);
  Frames(5);
  EXPECT_EQ(a.pose(), WinPose);  // an any-state transition does not restart its own state
  // Entering a state puts its time at zero, so a Win that re-entered itself each frame would still
  // read zero here.
  EXPECT_GT(a.normalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, LoopingPhaseWrapsAndOneShotPhaseHolds) {
  Animator& a = Make();
  a.SetBool("Walking", true);
  Frame();
  Seconds(0.75);  // Run is 0.5 s long: one and a half passes
  // 0.75 s over 0.5 s is 1.5 passes, and the phase is the fraction, 0.5. One frame is 0.033 of
  // this clip, so the tolerance does not forgive a whole frame.
  EXPECT_NEAR(a.normalizedTime(), 1.5f, 0.02f);
  EXPECT_NEAR(a.posePhase(), 0.5f, 0.02f);

  a.SetBool("Win", true);
  Frame();
  Seconds(3.0);
  // Time goes on counting past the end, to about 3 here, while the phase of a state that does not
  // loop stays at 1.
  EXPECT_GT(a.normalizedTime(), 2.0f);
  EXPECT_FLOAT_EQ(a.posePhase(), 1.0f);
}

TEST_F(AnimatorTest, TriggerIsConsumedByItsTransitionAndExitTimeReturns) {
  Animator& a = Make();
  a.SetTrigger("Wave");
  EXPECT_TRUE(a.GetTrigger("Wave"));
  Frame();
  EXPECT_EQ(a.stateName(), "Wave");
  EXPECT_FALSE(a.GetTrigger("Wave"));

  Seconds(0.4);  // Wave is 0.5 s; its way back waits for the end of the clip
  EXPECT_EQ(a.stateName(), "Wave");
  Seconds(0.15);
  // 0.4 s is 0.8 of the clip and 0.55 s is 1.1, past the exit time. Idle then stays because the
  // trigger was used up; left set, it would start Wave again.
  EXPECT_EQ(a.stateName(), "Idle");
}

TEST_F(AnimatorTest, UnusedTriggerStaysSetUntilResetOrUsed) {
  Animator& a = Make();
  a.SetBool("Walking", true);
  Frame();
  a.SetTrigger("Wave");  // no transition out of Run uses it
  Frames(3);
  EXPECT_TRUE(a.GetTrigger("Wave"));
  EXPECT_TRUE(a.ResetTrigger("Wave"));
  EXPECT_FALSE(a.GetTrigger("Wave"));
}

TEST_F(AnimatorTest, IntegerConditions) {
  struct Case {
    Mode mode;
    int threshold;
    int value;
    bool fires;
  };
  // Greater and Less are strict: with a threshold of 2, a value of 2 fires neither.
  const Case cases[] = {
      {Mode::Equals, 2, 2, true},   {Mode::Equals, 2, 3, false},  {Mode::NotEqual, 2, 3, true},
      {Mode::NotEqual, 2, 2, false}, {Mode::Greater, 2, 3, true}, {Mode::Greater, 2, 2, false},
      {Mode::Less, 2, 1, true},     {Mode::Less, 2, 2, false},
  };
  for (const Case& c : cases) {
    AnimatorSettings s;
    s.parameters = {{"Level", Type::Int}};
    s.states = {{"A"}, {"B"}};
    s.transitions = {{"A", "B", {{"Level", c.mode, c.threshold}}, false, 1.0f, false}};
    // Stands outside the scene and is driven by hand: no engine frame runs, so Advance is what
    // tests the condition.
    Animator a(s);
    EXPECT_TRUE(a.SetInteger("Level", c.value));
    a.Advance(0.01f);
    EXPECT_EQ(a.stateName(), c.fires ? "B" : "A") << "mode " << static_cast<int>(c.mode) << " value " << c.value;
  }
}

TEST_F(AnimatorTest, ParametersOfAnotherNameOrTypeAreRefusedAndChangeNothing) {
  Animator& a = Make();
  EXPECT_FALSE(a.SetBool("Air", true));       // a wing's parameter, not a runner's
  EXPECT_FALSE(a.SetInteger("Win", 2));       // "Win" is a bool
  EXPECT_FALSE(a.SetTrigger("Walking"));
  EXPECT_FALSE(a.SetBool("Level", true));
  // Reading back shows that the refused integer did not reach the bool, and a getter of the wrong
  // type answers with zero rather than throwing.
  EXPECT_FALSE(a.GetBool("Win"));
  EXPECT_EQ(a.GetInteger("Win"), 0);
  Frame();
  EXPECT_EQ(a.stateName(), "Idle");
}

TEST_F(AnimatorTest, AMachineThatDoesNotHoldTogetherIsRefusedWithTheReason) {
  struct Case {
    const char* what;
    void (*spoil)(AnimatorSettings&);
  };
  // Renaming a parameter or a state to "Idle" also leaves transitions that name the old one
  // dangling; the message expected is still the duplicate, so that check has to report first.
  // Greater does not fit a bool, nor IfNot a trigger.
  const Case cases[] = {
      {"unknown state \"Swim\"", [](AnimatorSettings& s) { s.transitions[1].to = "Swim"; }},
      {"unknown state \"Swim\"", [](AnimatorSettings& s) { s.transitions[1].from = "Swim"; }},
      {"unknown parameter \"Air\"", [](AnimatorSettings& s) { s.transitions[1].conditions[0].parameter = "Air"; }},
      {"does not allow", [](AnimatorSettings& s) { s.transitions[1].conditions[0].mode = Mode::Greater; }},
      {"does not allow", [](AnimatorSettings& s) { s.transitions[4].conditions[0].mode = Mode::IfNot; }},
      {"declared twice", [](AnimatorSettings& s) { s.parameters[1].name = "Idle"; }},
      {"declared twice", [](AnimatorSettings& s) { s.states[1].name = "Idle"; }},
      {"positive length", [](AnimatorSettings& s) { s.states[2].length = 0.0f; }},
      {"default state \"Swim\"", [](AnimatorSettings& s) { s.defaultState = "Swim"; }},
  };
  for (const Case& c : cases) {
    AnimatorSettings s = RunnerMachine();
    c.spoil(s);
    try {
      Animator a(s);
      ADD_FAILURE() << "accepted: " << c.what;
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
    }
  }
}

// The replacement is written into the old machine's room, so a refusal must come before anything is
// touched: a fault found in the parameters, the transitions or the default state leaves the running
// machine, its parameters and its state as they were.
TEST_F(AnimatorTest, ARefusedReplacementLeavesTheRunningMachineAsItWas) {
  const std::vector<void (*)(AnimatorSettings&)> spoils = {
      [](AnimatorSettings& s) { s.parameters[1].name = "Idle"; },
      [](AnimatorSettings& s) { s.transitions[2].to = "Swim"; },
      [](AnimatorSettings& s) { s.defaultState = "Swim"; },
  };
  for (std::size_t i = 0; i < spoils.size(); ++i) {
    Animator& a = Make();
    a.SetBool("Walking", true);
    Frame();
    const std::string state = a.stateName();
    AnimatorSettings bigger = RunnerMachine();
    // The added parameter makes a half-done takeover visible: Extra would exist, or the count
    // would be seven instead of six.
    bigger.parameters.push_back({"Extra", Type::Int});
    spoils[i](bigger);
    EXPECT_THROW(a.SetController(bigger), std::invalid_argument) << i;
    EXPECT_EQ(a.stateName(), state) << i;
    EXPECT_TRUE(a.GetBool("Walking")) << i;
    EXPECT_FALSE(a.HasParameter("Extra", Type::Int)) << i;
    EXPECT_EQ(a.settings().parameters.size(), RunnerMachine().parameters.size()) << i;
    // And an accepted one after it, larger than the room the first had, takes over completely.
    AnimatorSettings ok = RunnerMachine();
    ok.parameters.push_back({"Extra", Type::Int, false, 7});
    a.SetController(ok);
    // Walking is back at its declared false and Extra at its declared 7: values do not carry over
    // from the old machine, even for a parameter both have.
    EXPECT_FALSE(a.GetBool("Walking")) << i;
    EXPECT_EQ(a.GetInteger("Extra"), 7) << i;
  }
}

TEST_F(AnimatorTest, ReplacingTheMachineStartsOverAtItsDefaultState) {
  Animator& a = Make();
  a.SetBool("Walking", true);
  Frame();
  AnimatorSettings s = RunnerMachine();
  s.defaultState = "Fall";
  a.SetController(s);
  // Checked before any frame runs: Falling is false, so the next one would take Fall to Run.
  EXPECT_EQ(a.stateName(), "Fall");
  EXPECT_FALSE(a.GetBool("Walking"));
  // Play goes straight to the state without a transition or its condition (the Win bool is false);
  // an unknown name is refused and leaves the state alone.
  EXPECT_TRUE(a.Play("Win"));
  EXPECT_FALSE(a.Play("Swim"));
  EXPECT_EQ(a.stateName(), "Win");
}

TEST_F(AnimatorTest, OnlyLiveAnimatorsAdvanceAndDestroyedOnesLeaveTheSystem) {
  Animator& live = Make();
  Animator& off = Make();
  SceneObject& doomed = scene.CreateObject("Doomed");
  doomed.AddComponent<Animator>(RunnerMachine());
  off.SetEnabled(false);
  scene.Destroy(doomed);
  Frames(2);
  EXPECT_GT(live.normalizedTime(), 0.0f);
  EXPECT_FLOAT_EQ(off.normalizedTime(), 0.0f);
  // The disabled animator still counts, though it does not advance; only the destroyed one is
  // gone.
  EXPECT_EQ(engine.Service<AnimatorSystem>().Count(), 2u);
}

TEST_F(AnimatorTest, ACloneCarriesTheMachineAndItsParameters) {
  SceneObject& o = scene.CreateObject("Runner");
  Animator& a = o.AddComponent<Animator>(RunnerMachine());
  a.SetBool("Walking", true);
  SceneObject& copy = scene.Clone(o);
  Animator* b = copy.GetComponent<Animator>();
  ASSERT_NE(b, nullptr);
  // The clone takes the current values, not the declared defaults: Walking is declared false.
  EXPECT_TRUE(b->GetBool("Walking"));
  Frame();
  // The copy reaches Run by itself, so the engine advances it like the original.
  EXPECT_EQ(b->pose(), RunPose);
}

}  // namespace
}  // namespace ff::test

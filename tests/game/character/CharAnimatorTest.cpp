// The animation driver: which parameter each Animation sets, triggers against states, integer
// levels, and calls before set-up.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "game/character/CharAnimator.h"
#include "game/presentation/RunnerPose.h"
#include "platform/anim/Animator.h"

namespace ff::test {
namespace {

using Type = AnimatorSettings::ParameterType;

// Drives a CharAnimator against a real Animator and reads the parameters back to see what each
// SetAnimation call wrote. The machine built here has bools, triggers and one integer, and tests
// remap animations or change a parameter's type to reach the other paths. SetUp binds the driver
// to a machine and has to come before SetAnimation, which otherwise changes nothing. The driver
// also remembers its last animation, which decides whether an earlier trigger is reset.
AnimatorSettings CharacterParameters() {
  AnimatorSettings s;
  s.parameters = {{"Idle", Type::Bool},    {"Walking", Type::Bool}, {"Win", Type::Bool},
                  {"Falling", Type::Bool}, {"Punch", Type::Trigger}, {"Kick", Type::Trigger},
                  {"Stage", Type::Int}};
  s.states = {{"Idle", RunnerPose::Idle}};
  return s;
}

class CharAnimatorTest : public EngineTest {
 protected:
  SceneObject& runner = scene.CreateObject("Runner");
  Animator& animator = runner.AddComponent<Animator>(CharacterParameters());
  // Left unbound here, so each test picks the machine and the moment of SetUp.
  CharAnimator& driver = runner.AddComponent<CharAnimator>();
};

TEST_F(CharAnimatorTest, StatesAreBoolsAndSettingOneNeverClearsAnother) {
  driver.SetUp(animator);
  driver.SetAnimation(Animation::Move);
  // With -1 as the level, the bool is written, using the last argument as its value.
  driver.SetAnimation(Animation::Fall, -1, true);
  EXPECT_TRUE(animator.GetBool("Walking"));
  EXPECT_TRUE(animator.GetBool("Falling"));
  driver.SetAnimation(Animation::Fall, -1, false);
  EXPECT_TRUE(animator.GetBool("Walking"));
  EXPECT_FALSE(animator.GetBool("Falling"));
  // Switching a state off still makes it the current animation.
  EXPECT_EQ(driver.CurrentAnimation(), Animation::Fall);
  driver.SetAnimation(Animation::Win);
  EXPECT_TRUE(animator.GetBool("Win"));
  EXPECT_FALSE(animator.GetBool("Idle"));
}

TEST_F(CharAnimatorTest, NothingHappensBeforeSetUp) {
  driver.SetAnimation(Animation::Move);
  EXPECT_FALSE(animator.GetBool("Walking"));
  EXPECT_EQ(driver.CurrentAnimation(), Animation::Idle);
}

TEST_F(CharAnimatorTest, TriggerToTriggerResetsTheFirstAndStateTriggerMixesResetNothing) {
  driver.SetUp(animator);
  // Replaces the bool mapping of Win: false marks "Punch" as a trigger rather than a state.
  driver.RegisterAnimation(Animation::Win, AnimationModel("Punch", false));
  driver.RegisterAnimation(Animation::Fall, AnimationModel("Kick", false));

  driver.SetAnimation(Animation::Win);  // from a state: nothing reset
  EXPECT_TRUE(animator.GetTrigger("Punch"));
  driver.SetAnimation(Animation::Fall);
  EXPECT_FALSE(animator.GetTrigger("Punch"));
  EXPECT_TRUE(animator.GetTrigger("Kick"));
  driver.SetAnimation(Animation::Move);  // trigger to state
  EXPECT_TRUE(animator.GetTrigger("Kick"));
  EXPECT_TRUE(animator.GetBool("Walking"));
  driver.SetAnimation(Animation::Win);  // state to trigger
  // Kick is still pending from two calls back, because the call in between was a state and only a
  // directly preceding trigger is reset.
  EXPECT_TRUE(animator.GetTrigger("Kick"));
  EXPECT_TRUE(animator.GetTrigger("Punch"));
}

TEST_F(CharAnimatorTest, ALevelSetsTheIntegerOfThatNameInsteadOfTheBool) {
  AnimatorSettings staged = CharacterParameters();
  // Index 2 relies on the order of the list in CharacterParameters().
  staged.parameters[2].type = Type::Int;  // "Win" counted in stages
  Animator& machine = scene.CreateObject("Staged").AddComponent<Animator>(staged);
  driver.SetUp(machine);
  driver.SetAnimation(Animation::Win, 2);
  EXPECT_EQ(machine.GetInteger("Win"), 2);

  // With the characters' bool "Win" a level reaches no parameter and leaves the bool alone.
  driver.SetUp(animator);
  // The second SetUp moved the driver to the other machine, so this level no longer goes to the
  // staged one.
  driver.SetAnimation(Animation::Win, 2);
  EXPECT_FALSE(animator.GetBool("Win"));
  EXPECT_EQ(driver.CurrentAnimation(), Animation::Win);
}

TEST_F(CharAnimatorTest, ADestroyedMachineIsLeftAlone) {
  SceneObject& other = scene.CreateObject("Other");
  Animator& gone = other.AddComponent<Animator>(CharacterParameters());
  driver.SetUp(gone);
  scene.Destroy(other);
  // Lets the destruction complete before the driver is used again.
  Frame();
  driver.SetAnimation(Animation::Move);
  // The ignored call is not remembered either: Move never becomes current.
  EXPECT_EQ(driver.CurrentAnimation(), Animation::Idle);
  EXPECT_EQ(driver.GetAnimator(), nullptr);
}

}  // namespace
}  // namespace ff::test

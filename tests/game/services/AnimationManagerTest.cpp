// Timed animations and delayed actions: when actions run relative to the frame that reaches their
// time, records added during the sweep, creation order, destroyed targets, and each kind's values.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "game/services/AnimationManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/physics/Rigidbody.h"

namespace ff::test {
namespace {

// 0.25 s frames add up exactly in float, so "the frame in which 1 s is reached" is unambiguous.
constexpr double Step = 0.25;

// The smoothstep curve the eased records are compared with: 0 stays 0, 1 stays 1, and 0.5 gives
// 0.5, so a check at half time alone cannot tell it from a straight line.
float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

// Compares each component separately; an eps of 0 demands an exact match.
void ExpectNear(const Vec3& a, const Vec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

// Gives each test one tagged manager and a log of the actions that have run. Time moves in
// quarter-second frames through Step, except where a test calls Sweep itself.
class AnimationManagerTest : public EngineTest {
 protected:
  // Members initialise in declaration order, so this must stay above manager, which looks up its
  // component on the object. MakeManager runs before log is constructed and so must not touch it.
  SceneObject& managerObject = MakeManager();
  AnimationManager& manager = *managerObject.GetComponent<AnimationManager>();
  std::vector<std::string> log;

  SceneObject& MakeManager() {
    SceneObject& o = scene.CreateObject("AnimationManager");
    o.SetTag("AnimationManager");
    o.AddComponent<AnimationManager>();
    return o;
  }
  // The text is captured by value because the action runs frames after this call has returned; the
  // log is reached through the fixture.
  AnimationData::Action Note(std::string what) {
    return [this, what] { log.push_back(what); };
  }
  // Inside the class the plain name Step means this method, so the frame length needs its full
  // qualification.
  void Step(int n = 1) { Frames(n, ::ff::test::Step); }
};

TEST_F(AnimationManagerTest, ADelayRunsInTheFrameAfterTheOneThatReachesItsTime) {
  manager.RunAfterSomeTime(1.0f, Note("a"));
  Step(4);  // 1 s reached in the fourth frame
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(manager.Records().size(), 1u);
  // The sweep looks for ended records before it adds the frame's time, so the time reached in
  // frame four is noticed in frame five.
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"a"});
  EXPECT_TRUE(manager.Records().empty());
  Step(3);
  EXPECT_EQ(log.size(), 1u);  // once only
}

TEST_F(AnimationManagerTest, ZeroDelayRunsAtTheNextSweepOrLaterInTheSweepThatSchedulesIt) {
  // A delay of 0 has already ended when the sweep first looks at it. The inner record joins the
  // list during the sweep and is reached before that sweep finishes, so one frame runs both.
  manager.RunAfterSomeTime(0.0f, [this] {
    log.push_back("outer");
    manager.RunAfterSomeTime(0.0f, Note("inner"));
  });
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"outer", "inner"}));
  EXPECT_TRUE(manager.Records().empty());
}

TEST_F(AnimationManagerTest, ARecordScheduledByAnActionIsAdvancedAndAppliedInThatSweep) {
  SceneObject& box = scene.CreateObject("Box");
  manager.RunAfterSomeTime(0.0f, [&] { manager.AnimatePosition(box, {0, 0, 8}, 2.0f, Note("moved")); });
  Step();
  // One frame of 0.25 s out of 2 s is 0.125 of the way; the curve gives about 0.043, so z is about
  // 0.344. A record that waited for the next sweep would still be at 0.
  ExpectNear(box.transform().localPosition(), Vec3(0, 0, 8 * Smooth(0.125f)));
  Step(7);  // 2 s reached
  ExpectNear(box.transform().localPosition(), Vec3(0, 0, 8));
  EXPECT_TRUE(log.empty());
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"moved"});
}

TEST_F(AnimationManagerTest, RecordsEndingTogetherRunInCreationOrderEachBeforeItsRemoval) {
  std::vector<std::size_t> sizes;
  manager.RunAfterSomeTime(0.5f, [&] { log.push_back("first"); sizes.push_back(manager.RecordCount()); });
  manager.RunAfterSomeTime(0.25f, [&] { log.push_back("second"); sizes.push_back(manager.RecordCount()); });
  manager.RunAfterSomeTime(0.5f, [&] { log.push_back("third"); sizes.push_back(manager.RecordCount()); });
  // The 0.25 s record reaches its time in frame one and runs in frame two, the frame in which both
  // 0.5 s records reach theirs.
  Step(2);
  EXPECT_EQ(log, std::vector<std::string>{"second"});
  Step();
  EXPECT_EQ(log, (std::vector<std::string>{"second", "first", "third"}));
  // Each action still counts its own record: three for "second", then two, then one. Removing a
  // record before its action would give 2, 1, 0.
  EXPECT_EQ(sizes, (std::vector<std::size_t>{3, 2, 1}));
}

TEST_F(AnimationManagerTest, AnActionThatThrowsLeavesEveryRunningRecordInTheListOnce) {
  SceneObject& box = scene.CreateObject("Box");
  manager.RunAfterSomeTime(0.0f, Note("ended"));
  manager.AnimatePosition(box, {0, 4, 0}, 1.0f, Note("moved"));
  // Placed between the two animations so that the throw interrupts the sweep with one record
  // already advanced and one still waiting.
  manager.RunAfterSomeTime(0.0f, [] { throw std::runtime_error("Sound/SFX/Coin no file found"); });
  manager.AnimateScale(box, {3, 3, 3}, 1.0f, Note("scaled"));
  EXPECT_THROW(Step(), std::runtime_error);
  // The record that ended and the one that threw are both gone; only the two animations remain, in
  // their old order.
  ASSERT_EQ(manager.Records().size(), 2u);
  EXPECT_EQ(manager.Records()[0].animationType, AnimationType::Position);
  EXPECT_FLOAT_EQ(manager.Records()[0].timeCounter, 0.25f);
  EXPECT_EQ(manager.Records()[1].animationType, AnimationType::Scale);
  EXPECT_FLOAT_EQ(manager.Records()[1].timeCounter, 0.0f);  // not reached before the throw
  // The position record resumes at 0.25 s and runs its action in the fourth of these frames; the
  // scale record starts from 0 and runs in the fifth.
  Step(6);
  EXPECT_EQ(log, (std::vector<std::string>{"ended", "moved", "scaled"}));
  EXPECT_TRUE(manager.Records().empty());
}

TEST_F(AnimationManagerTest, ADestroyedObjectStopsTheEffectButTheActionStillRuns) {
  SceneObject& box = scene.CreateObject("Box");
  manager.AnimateScale(box, {0, 0, 0}, 1.0f, Note("gone"));
  Step();
  scene.Destroy(box);
  // Three more frames bring the counter from 0.25 to 1 s and the fourth runs the action, the same
  // moment as if the box still existed.
  Step(4);
  EXPECT_EQ(log, std::vector<std::string>{"gone"});
}

TEST_F(AnimationManagerTest, PositionIsLocalAndFollowsTheSmoothstepCurveToTheExactTarget) {
  SceneObject& parent = scene.CreateObject("Parent");
  // The parent's offset separates local from world coordinates: an animation in world space would
  // pull the box's x away from 0 locally.
  parent.transform().SetPosition({100, 0, 0});
  SceneObject& box = scene.CreateObject("Box", &parent);
  box.transform().SetLocalPosition({0, 2, 0});
  manager.AnimatePosition(box, {0, 10, 0}, 2.0f);
  for (int k = 1; k <= 8; ++k) {
    Step();
    ExpectNear(box.transform().localPosition(), Vec3(0, 2 + 8 * Smooth(k / 8.0f), 0));
  }
  // The last step has to set the target itself, since the tolerance is zero.
  ExpectNear(box.transform().localPosition(), Vec3(0, 10, 0), 0.0f);
  ExpectNear(box.transform().position(), Vec3(100, 10, 0));
}

TEST_F(AnimationManagerTest, EachKindReachesItsTargetFromTheValueReadAtTheCall) {
  SceneObject& box = scene.CreateObject("Box");
  box.transform().SetLocalScale({2, 2, 2});
  box.transform().SetEulerAngles({0, 30, 0});
  Rigidbody& body = box.AddComponent<Rigidbody>();
  body.SetVelocity({0, 0, 4});
  AudioSource& source = scene.CreateObject("Sound").AddComponent<AudioSource>();
  source.SetPitch(1.0f);

  manager.AnimateScale(box, {0, 0, 0}, 1.0f);
  manager.AnimateRotation(box, {0, 120, 0}, 1.0f);
  manager.AnimateVelocity(box, body, {0, 10, 0}, 1.0f);
  manager.AnimateSoundPitch(source, 2.0f, 1.0f);
  Step(2);
  const float s = Smooth(0.5f);
  ExpectNear(box.transform().localScale(), Vec3(2 - 2 * s));
  // Halfway from 30 to 120 degrees: 30 + 90 * 0.5 = 75.
  EXPECT_NEAR(box.transform().eulerAngles().y, 75.0f, 0.05f);
  EXPECT_NEAR(source.pitch(), 1.5f, 1e-5f);
  Step(2);
  ExpectNear(box.transform().localScale(), Vec3(0.0f));
  EXPECT_NEAR(box.transform().eulerAngles().y, 120.0f, 0.05f);
  // The initial z speed of 4 must be gone as well, so the whole vector is animated and not just y.
  ExpectNear(body.velocity(), Vec3(0, 10, 0), 1e-4f);
  EXPECT_FLOAT_EQ(source.pitch(), 2.0f);
}

TEST_F(AnimationManagerTest, FollowRecordStepsTowardsTheTargetAndLandsOnIt) {
  SceneObject& icon = scene.CreateObject("Icon");
  SceneObject& goal = scene.CreateObject("Goal");
  goal.transform().SetLocalPosition({0, 0, 10});
  // The vector is an offset added to the goal's position, so the icon heads for (0, 2, 10).
  manager.AnimatePosition(icon, goal, {0, 2, 0}, 1.0f, Note("arrived"));
  // Step length: distance from the start to the goal over the remaining time, times the frame delta.
  const float full = glm::length(Vec3(0, 2, 10));
  Step();
  // The counter is advanced before the move, leaving 0.75 s: the first step is a third of about
  // 10.2, roughly 3.4. The icon starts at the origin, so its distance from there is the step
  // length.
  EXPECT_NEAR(glm::length(icon.transform().localPosition()), full / 0.75f * 0.25f, 1e-4f);
  Step(3);
  ExpectNear(icon.transform().localPosition(), Vec3(0, 2, 10), 1e-4f);
  Step();
  EXPECT_EQ(log, std::vector<std::string>{"arrived"});
}

TEST_F(AnimationManagerTest, AnInsanePhysicsStepHaltsEveryRecordAndRealTimeRecordsIgnoreTheScale) {
  manager.RunAfterSomeTime(0.0f, Note("zero"));
  // A third argument of 2 holds back even a record that is already due, and the record is kept for
  // the next normal sweep.
  manager.Sweep(0.25f, 0.25f, 2.0f);
  EXPECT_TRUE(log.empty());
  manager.Sweep(0.25f, 0.25f, GameTime::PhysicsStep);
  EXPECT_EQ(log, std::vector<std::string>{"zero"});

  manager.RunAfterSomeTime(0.5f, Note("game"));
  manager.RunAfterSomeTime(0.5f, Note("real"), true);
  engine.time().SetScale(0.0f);
  // At scale 0 only the real-time record gains time: it reaches 0.5 s in the second frame and runs
  // in the third, while "game" stays at 0.
  Step(3);
  EXPECT_EQ(log, (std::vector<std::string>{"zero", "real"}));
}

TEST_F(AnimationManagerTest, PendingDelaysSurviveTheCameraReset) {
  manager.RunAfterSomeTime(1.0f, Note("later"));
  manager.Reset();
  manager.ResetCamera(0.0f);
  // Four frames reach the second and the fifth runs the action, so the resets neither drop the
  // delay nor start it again.
  Step(5);
  EXPECT_EQ(log, std::vector<std::string>{"later"});
}

}  // namespace
}  // namespace ff::test

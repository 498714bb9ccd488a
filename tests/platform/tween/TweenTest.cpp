// Single tweens: kill against complete, loops, delays, restart, time scale, targets and handles.
#include <string>
#include <vector>

#include "TweenFixture.h"
#include "platform/math/Rotation.h"

namespace ff::test {
namespace {

// Plays tweens through quarter-second frames and compares the animated values with simple
// arithmetic: a linear move from 0 to 10 over one second gains 2.5 a frame. Tweens are stopped,
// completed and restarted through their handle, by target, by id or through the manager, and the
// tests then step further frames to see that nothing moves or completes again. Tests that run
// several cases share the fixture's `value`, so they reset it before making a tween and end that
// tween before the next case. The last tests make such calls from callbacks while the update is
// still running.
TEST_F(TweenTest, KillStopsWhereItIsWithoutCompletionAndCompleteJumpsToTheEndOnce) {
  struct Case {
    const char* name;
    std::function<void(Tween&)> stop;
    float expected;
    int completions;
  };
  const std::vector<Case> cases = {
      {"kill", [](Tween& t) { t.Kill(); }, 2.5f, 0},
      {"kill with complete", [](Tween& t) { t.Kill(true); }, 10.0f, 1},
      {"complete", [](Tween& t) { t.Complete(); }, 10.0f, 1},
      {"kill by manager", [this](Tween&) { manager().KillAll(); }, 2.5f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    int completions = 0;
    Tween t = ValueTo(10.0f, 1.0f).OnComplete([&] { ++completions; });
    Quarters(1);
    EXPECT_FLOAT_EQ(value, 2.5f);
    c.stop(t);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FLOAT_EQ(value, c.expected);
    // Two more seconds are twice the tween's length, so a tween that was still alive would move
    // the value or raise the completion count.
    Quarters(8);
    EXPECT_FLOAT_EQ(value, c.expected);
    EXPECT_EQ(completions, c.completions);
  }
}

TEST_F(TweenTest, LoopsRestartYoyoIncrementalAndEndless) {
  struct Case {
    const char* name;
    int loops;
    LoopType type;
    std::vector<float> perQuarter;  // value after each quarter second
    bool activeAtEnd;
  };
  // Yoyo ends at 0 after an even number of cycles and at 10 after an odd one. Incremental starts
  // its second cycle from 10, so six quarters give 15. The finite rows repeat their last value to
  // check one frame past the end.
  const std::vector<Case> cases = {
      {"once", 1, LoopType::Restart, {2.5f, 5, 7.5f, 10, 10}, false},
      {"restart twice", 2, LoopType::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 10}, false},
      {"yoyo twice", 2, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 0}, false},
      {"yoyo three times ends at the end", 3, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 10},
       false},
      {"incremental twice", 2, LoopType::Incremental, {2.5f, 5, 7.5f, 10, 12.5f, 15, 17.5f, 20, 20}, false},
      {"endless yoyo", -1, LoopType::Yoyo, {2.5f, 5, 7.5f, 10, 7.5f, 5, 2.5f, 0, 2.5f, 5, 7.5f, 10, 7.5f}, true},
      {"endless restart", -1, LoopType::Restart, {2.5f, 5, 7.5f, 10, 2.5f, 5, 7.5f, 10, 2.5f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    value = 0.0f;
    int completions = 0;
    Tween t = ValueTo(10.0f, 1.0f).SetLoops(c.loops, c.type).OnComplete([&] { ++completions; });
    for (std::size_t i = 0; i < c.perQuarter.size(); ++i) {
      Quarters(1);
      EXPECT_FLOAT_EQ(value, c.perQuarter[i]) << "after quarter " << i + 1;
    }
    EXPECT_EQ(t.IsActive(), c.activeAtEnd);
    // Completion belongs to the whole tween, not to a cycle: three yoyo cycles still count one,
    // and an endless tween counts none.
    EXPECT_EQ(completions, c.activeAtEnd ? 0 : 1);
    // An endless tween would otherwise go on writing `value` during the next case.
    t.Kill();
  }
}

TEST_F(TweenTest, CompletingAnEndlessTweenFinishesItsCurrentCycle) {
  int completions = 0;
  Tween t = ValueTo(10.0f, 1.0f).SetLoops(-1, LoopType::Yoyo).OnComplete([&] { ++completions; });
  Quarters(5);  // going back, at 7.5
  // The second yoyo cycle runs from 10 back to 0, so its end is 0 and not the target value 10.
  t.Complete();
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, DelayHoldsTheTweenAndItsStartValueIsReadWhenItStarts) {
  Tween t = ValueTo(10.0f, 1.0f).SetDelay(0.5f);
  Quarters(1);
  EXPECT_FLOAT_EQ(value, 0.0f);
  // A tween waiting out its delay already counts as playing, though it has not written anything
  // yet.
  EXPECT_TRUE(t.IsPlaying());
  value = 4.0f;  // changed during the delay: the tween starts from here
  // This reaches 0.75 s, a quarter second past the delay, so the value is 4 + 6 * 0.25 = 5.5.
  Quarters(2);
  EXPECT_FLOAT_EQ(value, 4.0f + 6.0f * 0.25f);
  Quarters(3);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RestartThenKillReturnsToTheStartValue) {
  SceneObject& box = scene.CreateObject("Box");
  Tweens::Scale(box.transform(), 1.15f, 1.0f).SetLoops(-1, LoopType::Yoyo).SetDelay(0.25f);
  SceneObject& finger = scene.CreateObject("Finger");
  finger.transform().SetLocalPosition(Vec3(10, 2, 3));
  Tweens::MoveLocalX(finger.transform(), -85.0f, 1.0f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo).SetId(
      "fingerObjMove");
  // Stops at 1.75 s, with both yoyo tweens on their way back. One more quarter would bring the
  // finger to 10 again, and the check that it has moved would fail.
  Quarters(7);
  ASSERT_NE(box.transform().localScale().x, 1.0f);
  ASSERT_NE(finger.transform().localPosition().x, 10.0f);

  // Restart puts the start value back at once, without waiting for a frame, so the Kill that
  // follows leaves the object there. Kill alone would leave it in mid-move.
  EXPECT_EQ(Tweens::Restart(box.transform()), 1);
  EXPECT_EQ(Tweens::Kill(box.transform()), 1);
  EXPECT_EQ(box.transform().localScale(), Vec3(1.0f));

  EXPECT_EQ(Tweens::Restart("fingerObjMove"), 1);
  EXPECT_EQ(Tweens::Kill("fingerObjMove"), 1);
  EXPECT_EQ(finger.transform().localPosition(), Vec3(10, 2, 3));
  // A further second shows that the killed endless tweens no longer write to the transforms.
  Quarters(4);
  EXPECT_EQ(box.transform().localScale(), Vec3(1.0f));
  EXPECT_EQ(finger.transform().localPosition(), Vec3(10, 2, 3));
}

TEST_F(TweenTest, RestartWaitsOutTheDelayAgainUnlessToldNotTo) {
  for (const bool includeDelay : {true, false}) {
    SCOPED_TRACE(includeDelay ? "with delay" : "without delay");
    value = 0.0f;
    Tween t = ValueTo(10.0f, 1.0f).SetDelay(0.5f);
    Quarters(4);  // 0.5 s into the tween
    ASSERT_FLOAT_EQ(value, 5.0f);
    t.Restart(includeDelay);
    // Either way the start value returns immediately; the two modes differ from the next frame on.
    EXPECT_FLOAT_EQ(value, 0.0f);
    Quarters(1);
    // With the delay, 0.25 s is still inside the 0.5 s wait. Without it, the tween is a quarter of
    // the way through.
    EXPECT_FLOAT_EQ(value, includeDelay ? 0.0f : 2.5f);
    t.Kill();
  }
}

TEST_F(TweenTest, TimeScaleStopsGameTimeTweensButNotRealTimeOnes) {
  float real = 0.0f;
  ValueTo(10.0f, 1.0f);
  Tweens::To<float>(nullptr, [&] { return real; }, [&](float v) { real = v; }, 10.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetIgnoreTimeScale();
  // At scale 0 game time stands still, while the other tween follows real frame time and gets to
  // 10 * 0.5 = 5.
  engine.time().SetScale(0.0f);
  Quarters(2);
  EXPECT_FLOAT_EQ(value, 0.0f);
  EXPECT_FLOAT_EQ(real, 5.0f);
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
  SceneObject& a = scene.CreateObject("A");
  ValueHolder& holder = a.AddComponent<ValueHolder>();
  int completions = 0;
  Tweens::Move(a.transform(), Vec3(0, 10, 0), 1.0f).OnComplete([&] { ++completions; });
  // The getter and setter hold a reference to the component, so this tween has to end before
  // either could run on a destroyed holder.
  HolderTo(holder, 10.0f, 1.0f).OnComplete([&] { ++completions; });
  Quarters(1);

  // The component goes first: its tween ends, the transform's goes on.
  scene.Destroy(holder);
  Quarters(1);
  EXPECT_EQ(manager().ActiveCount(), 1);
  const float y = a.transform().position().y;
  EXPECT_GT(y, 0.0f);

  // Then the object: no completion, and (under the sanitizers) no access to the freed transform.
  scene.Destroy(a);
  // Two seconds go well past both durations, so a completion that was merely late would be counted
  // too.
  Quarters(8);
  EXPECT_EQ(manager().ActiveCount(), 0);
  EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, ByTargetReachesOnlyThatTargetsTweensAndATransformIsItsObject) {
  SceneObject& label = scene.CreateObject("Label");
  ValueHolder& text = label.AddComponent<ValueHolder>();
  SceneObject& other = scene.CreateObject("Other");
  Tweens::Scale(label.transform(), 2.0f, 1.0f);
  Tweens::MoveX(label.transform(), 5.0f, 1.0f);
  HolderTo(text, 10.0f, 1.0f);
  Tweens::Scale(other.transform(), 3.0f, 1.0f);
  Quarters(1);

  // The scale and move tweens are found through the transform, but the tween on the component of
  // the same object is not: it stays at 2.5 and keeps running.
  EXPECT_EQ(Tweens::Complete(label.transform()), 2);
  EXPECT_EQ(label.transform().localScale(), Vec3(2.0f));
  EXPECT_EQ(label.transform().position().x, 5.0f);
  EXPECT_FLOAT_EQ(text.value, 2.5f);
  EXPECT_TRUE(Tweens::IsTweening(text));
  // The tween was made on the transform and is found here through the object.
  EXPECT_TRUE(Tweens::IsTweening(other));
  EXPECT_EQ(Tweens::Kill(text), 1);
  // Both transform tweens have completed and the component's was killed just above, leaving the
  // tween on the other object as the one still active.
  EXPECT_EQ(Tweens::Kill(label), 0);
  EXPECT_EQ(manager().ActiveCount(), 1);
}

TEST_F(TweenTest, AFinishedTweensHandleStopsResolvingEvenWhenItsSlotIsReused) {
  Tween old = ValueTo(10.0f, 1.0f);
  old.Kill();
  Frame(Quarter);  // the slot is released
  float other = 0.0f;
  Tween fresh = Tweens::To<float>(nullptr, [&] { return other; }, [&](float v) { other = v; }, 8.0f, 1.0f)
                    .SetEase(Ease::Linear);
  // Both handles carry the same slot index, so the index alone cannot tell the old tween from the
  // new one.
  EXPECT_EQ(fresh.Id().index, old.Id().index);
  EXPECT_FALSE(old.IsActive());
  // If these calls reached the new tween, the delay would hold it at 0 and Complete would jump it
  // to 8, instead of the 8 * 0.25 = 2 expected below.
  old.SetEase(Ease::InBounce).SetDelay(5.0f);
  old.Complete();
  Quarters(1);
  EXPECT_TRUE(fresh.IsActive());
  EXPECT_FLOAT_EQ(other, 2.0f);
}

TEST_F(TweenTest, ScaleFromSetsAtOnceAndReturnsToTheScaleItHad) {
  SceneObject& label = scene.CreateObject("Label");
  label.transform().SetLocalScale(Vec3(2.0f));
  Tween pop = Tweens::ScaleFrom(label.transform(), 1.5f, 1.0f).SetEase(Ease::Linear);
  // No frame has run yet, so the call itself must write the starting scale. The end is the scale
  // of 2 read before that write, which makes the halfway point 1.75.
  EXPECT_EQ(label.transform().localScale(), Vec3(1.5f));
  Quarters(2);
  EXPECT_EQ(label.transform().localScale(), Vec3(1.75f));
  pop.Complete();
  EXPECT_EQ(label.transform().localScale(), Vec3(2.0f));
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedForTheFullTurn) {
  SceneObject& shine = scene.CreateObject("Shine");
  SceneObject& still = scene.CreateObject("Still");
  Tweens::RotateLocal(shine.transform(), Vec3(0, 0, -360), 1.0f, RotateMode::Beyond360)
      .SetEase(Ease::Linear)
      .SetLoops(-1);
  // Taken the short way, -360 degrees is the orientation it already has, so this object must not
  // turn at all.
  Tweens::Rotate(still.transform(), Vec3(0, 0, -360), 1.0f).SetEase(Ease::Linear);
  Quarters(2);
  EXPECT_NEAR(Rotation::Angle(shine.transform().localRotation(), Rotation::Euler(0, 0, 180)), 0.0f, 0.01f);
  EXPECT_NEAR(Rotation::Angle(still.transform().rotation(), Rotation::Identity()), 0.0f, 0.01f);
  // Three quarters of -360 is -270, the same orientation as 90. This frame shows the direction,
  // which the half turn cannot, as 180 and -180 look alike.
  Quarters(1);
  EXPECT_NEAR(Rotation::Angle(shine.transform().localRotation(), Rotation::Euler(0, 0, 90)), 0.0f, 0.01f);

  SceneObject& turn = scene.CreateObject("Turn");
  Tweens::Rotate(turn.transform(), Vec3(0, 90, 0), 1.0f).SetEase(Ease::Linear);
  Quarters(2);
  EXPECT_NEAR(Rotation::Angle(turn.transform().rotation(), Rotation::Euler(0, 45, 0)), 0.0f, 0.01f);
}

TEST_F(TweenTest, OneAxisMovesLeaveTheOtherAxesToOthers) {
  SceneObject& parent = scene.CreateObject("Parent");
  parent.transform().SetPosition(Vec3(100, 0, 0));
  SceneObject& child = scene.CreateObject("Child", &parent);
  child.transform().SetLocalPosition(Vec3(1, 2, 3));
  // One tween drives local x and the other world y of the same child. If either wrote back a whole
  // position remembered from its start, it would undo the other's axis. The parent's offset of 100
  // keeps local and world x apart, 5 against 105.
  Tweens::MoveLocalX(child.transform(), 5.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::MoveY(child.transform(), 10.0f, 1.0f).SetEase(Ease::Linear);
  Quarters(4);
  EXPECT_EQ(child.transform().localPosition(), Vec3(5, 10, 3));
  EXPECT_EQ(child.transform().position(), Vec3(105, 10, 3));
}

TEST_F(TweenTest, CompletionActionsMayStartKillCompleteAndRestartTweensDuringTheUpdate) {
  float b = 0.0f, c = 0.0f;
  std::vector<std::string> log;
  // Declared ahead of the first tween because that tween's action captures it by reference; it is
  // assigned below, before any frame runs.
  Tween tb;
  Tween first = ValueTo(1.0f, 0.25f).OnComplete([&] {
    log.push_back("first");
    tb.Kill();  // b comes later in this same update: it must not move any more
    Tweens::To<float>(nullptr, [&] { return c; }, [&](float v) { c = v; }, 4.0f, 1.0f).SetEase(Ease::Linear);
    for (int i = 0; i < 200; ++i) ValueTo(1.0f, 5.0f).SetId("crowd");  // the slot table grows mid-update
    // Completes a tween from inside another tween's completion action, so the second action runs
    // nested in the first, within the same update.
    Tweens::Complete("self");
  });
  tb = Tweens::To<float>(nullptr, [&] { return b; }, [&](float v) { b = v; }, 4.0f, 1.0f).SetEase(Ease::Linear);
  Tweens::To<float>(nullptr, [] { return 0.0f; }, [](float) {}, 1.0f, 10.0f).SetId("self").OnComplete([&] {
    log.push_back("self");
    Tweens::Kill("self");     // itself, while finishing
    Tweens::Restart("self");  // nothing left to restart
  });
  Quarters(1);
  EXPECT_FALSE(first.IsActive());
  EXPECT_EQ(log, (std::vector<std::string>{"first", "self"}));
  // One step of its own would have taken b to 1, so 0 shows that the kill took effect before its
  // turn came.
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(c, 0.0f);  // started by the action: first advances next frame
  Quarters(1);
  EXPECT_FLOAT_EQ(b, 0.0f);
  EXPECT_FLOAT_EQ(c, 1.0f);
  // The count shows that the tweens made while the table grew are all still there and found by id.
  EXPECT_EQ(Tweens::Kill("crowd"), 200);
}

TEST_F(TweenTest, ATweenCompletedOrRestartedFromItsOwnSequenceCallbackIsDeferredSafely) {
  int completions = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(ValueTo(10.0f, 1.0f)).InsertCallback(0.5f, [&] { s.Complete(); }).OnComplete([&] { ++completions; });
  // The second quarter reaches the callback at 0.5 s. Playing on normally would give 5, so 10 with
  // one completion shows that the request was carried out, and once.
  Quarters(2);
  EXPECT_FALSE(s.IsActive());
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(completions, 1);

  value = 0.0f;
  int restarts = 0;
  Sequence r = Tweens::NewSequence();
  r.Append(ValueTo(10.0f, 1.0f)).InsertCallback(0.5f, [&] {
    // The replay passes 0.5 s again and calls this a second time; without the guard the sequence
    // would restart there forever and never reach 10.
    if (++restarts == 1) r.Restart();
  });
  Quarters(2);
  EXPECT_FLOAT_EQ(value, 0.0f);  // restarted after the step that reached the callback
  // One second plays the restarted sequence from 0 to its end, passing the callback once more,
  // which makes two calls in total.
  Quarters(4);
  EXPECT_FLOAT_EQ(value, 10.0f);
  EXPECT_EQ(restarts, 2);
}

}  // namespace
}  // namespace ff::test

// Sequences: append against join, insert, intervals and callbacks, loops, complete, restart and
// destroyed targets.
#include <string>
#include <vector>

#include "TweenFixture.h"

namespace ff::test {
namespace {

class SequenceTest : public TweenTest {
 protected:
  Vec2 point{0.0f, 0.0f};
  Tween PointX(float x, float d) {
    return Tweens::To<float>(nullptr, [this] { return point.x; }, [this](float v) { point.x = v; }, x, d)
        .SetEase(Ease::Linear);
  }
  Tween PointY(float y, float d) {
    return Tweens::To<float>(nullptr, [this] { return point.y; }, [this](float v) { point.y = v; }, y, d)
        .SetEase(Ease::Linear);
  }
};

TEST_F(SequenceTest, JoinRunsWithThePreviousAppendWhileAppendWaitsForTheEnd) {
  int completions = 0;
  Sequence s = Tweens::NewSequence();
  s.Append(PointX(10.0f, 1.0f)).Join(PointY(10.0f, 0.5f)).Append(PointX(0.0f, 1.0f)).OnComplete([&] {
    ++completions;
  });
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);
  Quarters(1);
  EXPECT_EQ(point, Vec2(2.5f, 5.0f));
  Quarters(1);
  EXPECT_EQ(point, Vec2(5.0f, 10.0f));
  Quarters(3);  // 1.25 s: the last move starts from where the first one ended
  EXPECT_EQ(point, Vec2(7.5f, 10.0f));
  Quarters(3);
  EXPECT_EQ(point, Vec2(0.0f, 10.0f));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(s.IsActive());

  point = Vec2(0.0f);
  Sequence appended = Tweens::NewSequence();
  appended.Append(PointX(10.0f, 1.0f)).Append(PointY(10.0f, 0.5f));
  EXPECT_FLOAT_EQ(appended.Duration(), 1.5f);
  Quarters(5);
  EXPECT_EQ(point, Vec2(10.0f, 5.0f));
}

TEST_F(SequenceTest, InsertIntervalsCallbacksAndDelaysPlaceItemsOnTheTimeline) {
  std::vector<std::string> log;
  auto mark = [&](const char* what) {
    return [&log, what, this] { log.push_back(std::string(what) + "@" + std::to_string(engine.time().Now())); };
  };
  Sequence s = Tweens::NewSequence();
  s.AppendCallback(mark("start"))
      .AppendInterval(0.5f)
      .AppendCallback(mark("after interval"))
      .Append(PointX(1.0f, 0.25f).SetDelay(0.25f).OnComplete(mark("x done")))
      .Insert(0.25f, PointY(1.0f, 0.25f))
      .AppendCallback(mark("end"));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Quarters(1);
  EXPECT_EQ(point, Vec2(0.0f, 0.0f));  // the inserted move has just reached its start
  Quarters(1);
  EXPECT_EQ(point, Vec2(0.0f, 1.0f));
  Quarters(2);
  EXPECT_EQ(log, (std::vector<std::string>{"start@0.250000", "after interval@0.500000", "x done@1.000000",
                                           "end@1.000000"}));
  EXPECT_EQ(point, Vec2(1.0f, 1.0f));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, ColourFlashLoopsRestartingAndAKillByIdLeavesTheColourItReached) {
  Color colour{0, 0, 0, 1};
  const Color warm{1.0f, 0.87f, 0.67f, 1.0f};
  auto to = [&](const Color& c) {
    return Tweens::To<Color>(nullptr, [&] { return colour; }, [&](const Color& v) { colour = v; }, c, 0.5f)
        .SetEase(Ease::Linear);
  };
  Sequence flash = Tweens::NewSequence();
  flash.Append(to(warm)).Append(to(colour)).SetLoops(3, LoopType::Restart).SetId("ColorAnim");
  EXPECT_FLOAT_EQ(flash.Duration(), 1.0f);
  Quarters(4);
  EXPECT_EQ(colour, Color(0, 0, 0, 1));
  Quarters(1);  // second cycle: on its way to the warm white again
  EXPECT_NEAR(colour.r, 0.5f, 1e-6f);
  EXPECT_EQ(Tweens::Kill("ColorAnim"), 1);
  EXPECT_NEAR(colour.r, 0.5f, 1e-6f);
  Quarters(4);
  EXPECT_NEAR(colour.r, 0.5f, 1e-6f);
}

// Two runners flash in one frame: the second kills the first's sequence before it ever ran. Its slots
// must be freed once each, or later tweens and sequences share a slot.
TEST_F(SequenceTest, ASequenceKilledInTheFrameItWasMadeFreesEachOfItsSlotsOnce) {
  Sequence first = Tweens::NewSequence();
  first.Append(PointX(1.0f, 0.5f)).Append(PointY(1.0f, 0.5f)).SetId("Flash");
  EXPECT_EQ(Tweens::Kill("Flash"), 1);
  Quarters(1);
  for (int round = 0; round < 3; ++round) {
    Sequence next = Tweens::NewSequence();
    next.Append(PointX(2.0f, 0.5f)).Append(PointY(2.0f, 0.5f)).SetId("Flash");
    Quarters(1);
  }
  Tweens::Kill("Flash");
  point = Vec2(0.0f);
  Sequence last = Tweens::NewSequence();
  last.Append(PointX(4.0f, 1.0f)).Join(PointY(8.0f, 1.0f));
  Quarters(2);  // half way: both items of the last sequence are alive and separate
  EXPECT_NEAR(point.x, 2.0f, 1e-5f);
  EXPECT_NEAR(point.y, 4.0f, 1e-5f);
}

TEST_F(SequenceTest, YoyoSequencePlaysBackwardsOnOddCycles) {
  Sequence s = Tweens::NewSequence();
  s.Append(PointX(4.0f, 0.5f)).Append(PointY(4.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
  const std::vector<Vec2> expected = {{2, 0}, {4, 0}, {4, 2}, {4, 4}, {4, 2}, {4, 0}, {2, 0}, {0, 0}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    Quarters(1);
    EXPECT_EQ(point, expected[i]) << "after quarter " << i + 1;
  }
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, CompleteAppliesEveryItemsEndAndRestartThenKillReturnsToTheStart) {
  point = Vec2(1.0f, 1.0f);
  Sequence s = Tweens::NewSequence();
  int completions = 0;
  s.Append(PointX(5.0f, 1.0f)).Append(PointY(7.0f, 1.0f)).OnComplete([&] { ++completions; });
  Quarters(2);
  EXPECT_EQ(point, Vec2(3.0f, 1.0f));
  s.Restart();
  s.Kill();
  EXPECT_EQ(point, Vec2(1.0f, 1.0f));
  EXPECT_EQ(completions, 0);

  Sequence c = Tweens::NewSequence();
  c.Append(PointX(5.0f, 1.0f)).Append(PointY(7.0f, 1.0f)).SetDelay(1.0f).OnComplete([&] { ++completions; });
  Quarters(1);
  c.Complete();  // still in its delay, the second move never reached: both land on their ends
  EXPECT_EQ(point, Vec2(5.0f, 7.0f));
  EXPECT_EQ(completions, 1);
}

TEST_F(SequenceTest, ADestroyedTargetInsideEndsTheSequenceSilently) {
  SceneObject& label = scene.CreateObject("Label");
  ValueHolder& text = label.AddComponent<ValueHolder>();
  bool ongoing = true;
  Sequence outro = Tweens::NewSequence();
  outro.Append(HolderTo(text, 1.0f, 1.0f)).Join(Tweens::MoveY(label.transform(), 50.0f, 1.0f)).SetId("FloatOutro");
  outro.OnComplete([&] { ongoing = false; });
  Quarters(1);
  scene.Destroy(label);  // gone at the end of the next frame, halfway through
  Quarters(4);
  EXPECT_FALSE(outro.IsActive());
  EXPECT_TRUE(ongoing);
  EXPECT_EQ(manager().ActiveCount(), 0);
}

}  // namespace
}  // namespace ff::test

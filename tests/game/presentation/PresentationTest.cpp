// The safe-area fit and its shared watcher, the clipping plane and the seconds counter.
#include <stdexcept>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "game/presentation/ClippingPlane.h"
#include "game/presentation/SafeAreaWatcher.h"
#include "game/presentation/Saniye.h"
#include "game/presentation/UISafeArea.h"
#include "game/services/EventLog.h"
#include "platform/core/SceneObject.h"
#include "platform/render/Material.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace ff::test {
namespace {

class SafeAreaTest : public EngineTest {
 protected:
  // A canvas with a "SafeArea" child; the behaviour is added last, as the scene format would.
  UISafeArea& MakeCanvas(const char* name = "Canvas") {
    SceneObject& root = scene.CreateObject(name);
    root.AddComponent<Canvas>();
    root.AddComponent<RectTransform>().Stretch();
    scene.CreateObject("SafeArea", &root).AddComponent<RectTransform>().Stretch();
    return root.AddComponent<UISafeArea>();
  }
  static RectTransform& Fitted(UISafeArea& a) { return *a.safeAreaTransform; }
  SafeAreaWatcher& watcher() { return engine.Service<SafeAreaWatcher>(); }
};

TEST_F(SafeAreaTest, TheSafeAreaChildCoversExactlyTheSafePartOfTheScreen) {
  struct Case {
    Rect safe;
    Vec2 min, max;
  };
  const std::vector<Case> cases = {
      {{0, 0, 1080, 2220}, {0, 0}, {1, 2220.0f / 2340.0f}},
      {{0, 60, 1080, 2220}, {0, 60.0f / 2340.0f}, {1, 2280.0f / 2340.0f}},
      {{40, 0, 1000, 2340}, {40.0f / 1080.0f, 0}, {1040.0f / 1080.0f, 1}},
  };
  engine.screen().SetSize(1080, 2340);
  UISafeArea& area = MakeCanvas();
  EXPECT_EQ(Fitted(area).anchorMin, Vec2(0, 0));
  EXPECT_EQ(Fitted(area).anchorMax, Vec2(1, 1));
  for (const Case& c : cases) {
    engine.screen().SetSafeArea(c.safe);
    Frame();
    EXPECT_NEAR(Fitted(area).anchorMin.x, c.min.x, 1e-6f);
    EXPECT_NEAR(Fitted(area).anchorMin.y, c.min.y, 1e-6f);
    EXPECT_NEAR(Fitted(area).anchorMax.x, c.max.x, 1e-6f);
    EXPECT_NEAR(Fitted(area).anchorMax.y, c.max.y, 1e-6f);
  }
}

TEST_F(SafeAreaTest, TheFirstInstanceWatchesForAllAndHandsTheWatchOnWhenDestroyed) {
  engine.screen().SetSize(1080, 2340);
  UISafeArea& first = MakeCanvas("First");
  UISafeArea& second = MakeCanvas("Second");
  ASSERT_EQ(watcher().helpers.size(), 2u);
  int notified = 0;
  watcher().OnResolutionOrOrientationChanged.push_back([&notified] { ++notified; });

  engine.screen().SetSafeArea(Rect(0, 60, 1080, 2220));
  Frame();
  EXPECT_NEAR(Fitted(first).anchorMin.y, 60.0f / 2340.0f, 1e-6f);
  EXPECT_NEAR(Fitted(second).anchorMin.y, 60.0f / 2340.0f, 1e-6f);
  EXPECT_EQ(notified, 0);

  scene.Destroy(first.gameObject());
  Frame();
  ASSERT_EQ(watcher().helpers.size(), 1u);
  // The remembered values were taken once and stay: the new watcher sees no change where none was.
  EXPECT_EQ(watcher().lastSafeArea, Rect(0, 60, 1080, 2220));
  engine.screen().SetSafeArea(Rect(0, 100, 1080, 2140));
  Frame();
  EXPECT_NEAR(Fitted(second).anchorMin.y, 100.0f / 2340.0f, 1e-6f);
}

TEST_F(SafeAreaTest, OrientationCountsOnlyOnMobileAndAResolutionChangeAloneDoesNotRefit) {
  engine.screen().SetSize(1080, 1920);
  UISafeArea& area = MakeCanvas();
  int notified = 0;
  watcher().OnResolutionOrOrientationChanged.push_back([&notified] { ++notified; });

  // A resolution change keeps the anchors (the safe area has its own change) and notifies once.
  engine.screen().SetSize(720, 1280);
  engine.screen().SetSafeArea(Rect(0, 0, 1080, 1920));
  Frame();
  EXPECT_EQ(notified, 1);
  EXPECT_EQ(Fitted(area).anchorMax, Vec2(1, 1));

  // On a desktop a turn to landscape is only a resolution change: one notification.
  engine.screen().SetSize(1280, 720);
  engine.screen().SetSafeArea(Rect(0, 0, 1080, 1920));
  Frame();
  EXPECT_EQ(notified, 2);

  // On a phone the turn is reported as an orientation change, which takes the resolution too.
  engine.screen().SetMobilePlatform(true);
  engine.screen().SetSize(720, 1280);
  engine.screen().SetSafeArea(Rect(0, 0, 1080, 1920));
  Frame();
  EXPECT_EQ(notified, 3);
  EXPECT_EQ(watcher().lastOrientation, ScreenOrientation::Portrait);
}

TEST_F(SafeAreaTest, ACanvasWithoutASafeAreaChildStillRegistersAndWatches) {
  SceneObject& root = scene.CreateObject("Bare");
  root.AddComponent<Canvas>();
  root.AddComponent<RectTransform>().Stretch();
  UISafeArea& bare = root.AddComponent<UISafeArea>();
  UISafeArea& fitted = MakeCanvas();
  EXPECT_FALSE(bare.safeAreaTransform);
  engine.screen().SetSafeArea(Rect(0, 96, 1080, 1824));
  Frame();  // the bare one is the watcher and refits the other
  EXPECT_NEAR(Fitted(fitted).anchorMin.y, 96.0f / 1920.0f, 1e-6f);
}

using PresentationTest = EngineTest;

TEST_F(PresentationTest, TheClippingPlanePassesThroughTheObjectAlongItsUpDirection) {
  struct Case {
    Vec3 position;
    Vec3 euler;
    Vec4 plane;
  };
  const std::vector<Case> cases = {
      {{0, 2, 0}, {0, 0, 0}, {0, 1, 0, -2}},
      {{0, 2, 0}, {180, 0, 0}, {0, -1, 0, 2}},
      {{3, 0, 0}, {0, 0, -90}, {1, 0, 0, -3}},
  };
  SceneObject& o = scene.CreateObject("Clipper");
  auto material = std::make_shared<Material>("clip");
  ClippingPlane& plane = o.AddComponent<ClippingPlane>();
  plane.mat = material;
  for (const Case& c : cases) {
    o.transform().SetPosition(c.position);
    o.transform().SetEulerAngles(c.euler);
    Frame();
    const Vec4 v = material->GetVector(ClippingPlane::PlaneProperty);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], c.plane[k], 1e-5f) << "component " << k;
  }
}

TEST_F(PresentationTest, TheSecondsCounterAddsOneAtOnceAndThenOnceASecond) {
  SceneObject& o = scene.CreateObject("Seconds");
  Text& label = o.AddComponent<Text>();
  label.text = "0";
  o.AddComponent<Saniye>();
  Frame();
  EXPECT_EQ(label.text, "1");
  Seconds(3.0);
  EXPECT_EQ(label.text, "4");
}

TEST_F(PresentationTest, ACounterLabelThatIsNoNumberStaysUnchangedAndTheStepFails) {
  SceneObject& o = scene.CreateObject("Seconds");
  Text& label = o.AddComponent<Text>();
  for (const char* bad : {"", "abc", "12a"}) {
    label.text = bad;
    EXPECT_THROW(o.AddComponent<Saniye>().SayiArt(), std::invalid_argument) << bad;
    EXPECT_EQ(label.text, bad);
  }
}

// Once a second the step runs from the engine's timed invocation: a bad label used to throw out of
// the frame and end the game. It costs only its own counter now, which counts on from the next number
// it finds, while a sound counter beside it goes on counting.
TEST_F(PresentationTest, ACounterThatCannotCountStopsNeitherTheFrameNorItsNeighbour) {
  const char* bad[] = {"", "abc", "12a", "1.5", "99999999999999999999", "9223372036854775807"};
  for (const char* text : bad) {
    SCOPED_TRACE(text);
    SceneObject& good = scene.CreateObject("Seconds");
    Text& goodLabel = good.AddComponent<Text>();
    goodLabel.text = "0";
    good.AddComponent<Saniye>();
    SceneObject& broken = scene.CreateObject("Broken");
    Text& label = broken.AddComponent<Text>();
    label.text = text;
    broken.AddComponent<Saniye>();
    const std::size_t before = engine.Service<EventLog>().Named("counter_failed").size();

    ASSERT_NO_THROW(Seconds(3.5));  // steps at once and 1, 2 and 3 s later
    EXPECT_EQ(label.text, text);
    EXPECT_EQ(goodLabel.text, "4");
    const auto failed = engine.Service<EventLog>().Named("counter_failed");
    ASSERT_EQ(failed.size(), before + 1) << "one event for the run of failing steps";
    EXPECT_EQ(failed.back()->String("object"), "Broken");

    label.text = "41";
    Seconds(1.0);
    EXPECT_EQ(label.text, "42");
    label.text = "x";
    Seconds(1.0);
    EXPECT_EQ(engine.Service<EventLog>().Named("counter_failed").size(), before + 2) << "a new run of failures";
    scene.Destroy(good);
    scene.Destroy(broken);
    Frame();
  }
}

}  // namespace
}  // namespace ff::test

// Scene objects: references, destruction, templates and clones, lookups, the transform hierarchy.
#include <gmock/gmock.h>

#include <cstdint>
#include <functional>
#include <vector>

#include "Recorder.h"
#include "TestEngine.h"
#include "platform/math/Mathf.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;

MATCHER_P(Near3, v, "") { return glm::length(arg - v) < 1e-4f; }

class Speed : public Cloneable<Speed> {
 public:
  float moveSpeed = 1.0f;
  Ref<SceneObject> target;
};

class SceneTest : protected WithLog, public EngineTest {
 protected:
};

// What a reader keeps of the tree (which objects hold which components, in which order) is good while
// the structure version stays: every change of that kind moves it, poses and active flags do not. An
// object's tree version moves only with the changes in its own subtree, the count of destructions
// only with an object destroyed (what makes a kept reference read null).
TEST_F(SceneTest, StructureVersionsMoveWithEveryChangeOfTheTreeAndOnlyThen) {
  SceneObject& a = scene.CreateObject("A");
  SceneObject& b = scene.CreateObject("B", &a);
  SceneObject& c = scene.CreateObject("C", &a);
  SceneObject& e = scene.CreateObject("E", &a);
  SceneObject& x = scene.CreateObject("X");
  SceneObject& y = scene.CreateObject("Y", &x);
  SceneObject& z = scene.CreateObject("Z", &x);
  struct Case {
    const char* what;
    std::function<void()> change;
    bool moves;       // the scene's structure version
    bool movesUnder;  // A's tree version
    bool destroys = false;  // the scene's count of destructions (an object's, not a component's)
  };
  Speed* speed = nullptr;
  const std::vector<Case> cases = {
      {"a new object under A", [&] { scene.CreateObject("D", &b); }, true, true},
      {"a new object elsewhere", [&] { scene.CreateObject("W", &x); }, true, false},
      {"a new component under A", [&] { speed = &b.AddComponent<Speed>(); }, true, true},
      {"a new component elsewhere", [&] { y.AddComponent<Speed>(); }, true, false},
      {"an object leaving A", [&] { c.transform().SetParent(&x.transform()); }, true, true},
      {"an object coming under A", [&] { y.transform().SetParent(&b.transform()); }, true, true},
      {"a new place among siblings", [&] { e.transform().SetSiblingIndex(0); }, true, true},
      {"a component destroyed under A", [&] { scene.Destroy(*speed); Frame(); }, true, true},
      {"an object destroyed under A", [&] { scene.Destroy(e); Frame(); }, true, true, true},
      {"an object destroyed elsewhere", [&] { scene.Destroy(z); Frame(); }, true, false, true},
      {"a pose", [&] { b.transform().SetPosition(Vec3(1, 2, 3)); }, false, false},
      {"an active flag", [&] { b.SetActive(false); b.SetActive(true); }, false, false},
      {"a frame", [&] { Frame(); }, false, false},
  };
  for (const Case& k : cases) {
    Frame();
    const std::uint64_t before = scene.structureVersion(), underBefore = a.treeVersion();
    const std::uint64_t destructions = scene.destructionCount();
    k.change();
    EXPECT_EQ(scene.structureVersion() != before, k.moves) << k.what;
    EXPECT_EQ(a.treeVersion() != underBefore, k.movesUnder) << k.what;
    EXPECT_EQ(scene.destructionCount() - destructions, k.destroys ? 1u : 0u) << k.what;
  }
}

TEST_F(SceneTest, DestroyWaitsForTheEndOfTheFrameAndItsDelayThenReferencesReadNull) {
  SceneObject& parent = scene.CreateObject("P");
  SceneObject& child = scene.CreateObject("C", &parent);
  child.AddComponent<Recorder>(log, "c").logFrames = false;
  Ref<SceneObject> p(parent), c(child);
  Ref<Recorder> r(child.GetComponent<Recorder>());
  log.Take();

  scene.Destroy(parent, 0.1f);
  Frames(5);  // t = 5/60 < 0.1
  EXPECT_TRUE(p && c && r);
  Frame();  // t = 0.1: destroyed at the end of this frame, children with it
  EXPECT_FALSE(p);
  EXPECT_FALSE(c);
  EXPECT_FALSE(r);
  EXPECT_THAT(log.Take(), ElementsAre("c:start", "c:disable", "c:destroy"));

  // The freed slot is reused with a new generation: the old reference stays null.
  SceneObject& fresh = scene.CreateObject("New");
  EXPECT_FALSE(p);
  EXPECT_EQ(Ref<SceneObject>(fresh)->name(), "New");
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneTest, UsingADestroyedReferenceStopsWithAMessage) {
  Ref<SceneObject> ref(scene.CreateObject("Gone"));
  scene.Destroy(*ref);
  Frame();
#if GTEST_HAS_DEATH_TEST
  EXPECT_DEATH((void)ref->name(), "null or destroyed reference");
#else
  GTEST_SKIP() << "death tests need fork(), which the web build under node lacks";
#endif
}

TEST_F(SceneTest, ComponentCanBeDestroyedAloneAndSiblingsStay) {
  SceneObject& o = scene.CreateObject("O");
  Recorder& rec = o.AddComponent<Recorder>(log, "r");
  rec.logFrames = false;
  Speed& speed = o.AddComponent<Speed>();
  Ref<Recorder> r(rec);
  scene.Destroy(rec);
  EXPECT_EQ(o.GetComponent<Recorder>(), &rec);  // still there until the end of the frame
  Frame();
  EXPECT_FALSE(r);
  EXPECT_EQ(o.GetComponent<Recorder>(), nullptr);
  EXPECT_EQ(o.GetComponent<Speed>(), &speed);
  EXPECT_THAT(log.Take(), ElementsAre("r:create", "r:enable", "r:start", "r:disable", "r:destroy"));
  // The end of the frame takes it out of the object's list; the sibling stays.
  EXPECT_EQ(o.components().size(), 1u);
  // Two of one object's components in one frame, and one of an object destroyed in that frame too.
  Speed& second = o.AddComponent<Speed>();
  SceneObject& doomed = scene.CreateObject("Doomed");
  Speed& doomedSpeed = doomed.AddComponent<Speed>();
  scene.Destroy(speed);
  scene.Destroy(second);
  scene.Destroy(doomedSpeed);
  scene.Destroy(doomed);
  Frame();
  EXPECT_TRUE(o.components().empty());
  EXPECT_EQ(o.GetComponent<Speed>(), nullptr);
  EXPECT_EQ(scene.ObjectCount(), 1u);
}

TEST_F(SceneTest, TemplatesAndClonesCopySettingsIntoIndependentObjects) {
  PrefabNode root("Runner");
  root.tag = "Enemy";
  root.AddComponent<Speed>().moveSpeed = 12.0f;
  root.AddChild("Stick").position = {0.5f, 1.0f, 0.0f};
  const Prefab prefab(std::move(root));

  SceneObject& a = scene.Instantiate(prefab, Vec3(10, 0, 0), Rotation::Euler(0, 90, 0));
  EXPECT_EQ(a.name(), "Runner");
  EXPECT_EQ(a.tag(), "Enemy");
  EXPECT_FLOAT_EQ(a.GetComponent<Speed>()->moveSpeed, 12.0f);
  // The child keeps its local offset, turned with the root: local +x becomes world -z at heading 90.
  EXPECT_THAT(a.transform().Find("Stick")->position(), Near3(Vec3(10.0f, 1.0f, -0.5f)));

  a.GetComponent<Speed>()->moveSpeed = 30.0f;
  SceneObject& b = scene.Clone(a);
  EXPECT_FLOAT_EQ(b.GetComponent<Speed>()->moveSpeed, 30.0f);
  EXPECT_THAT(b.transform().position(), Near3(Vec3(10, 0, 0)));
  b.GetComponent<Speed>()->moveSpeed = 1.0f;
  EXPECT_FLOAT_EQ(a.GetComponent<Speed>()->moveSpeed, 30.0f);
  EXPECT_NE(Ref<Speed>(a.GetComponent<Speed>()), Ref<Speed>(b.GetComponent<Speed>()));
  EXPECT_EQ(b.transform().childCount(), 1);
  // The template itself was never changed.
  EXPECT_FLOAT_EQ(scene.Instantiate(prefab).GetComponent<Speed>()->moveSpeed, 12.0f);
}

TEST_F(SceneTest, FindsActiveObjectsByTagAndNameInCreationOrder) {
  SceneObject& a = scene.CreateObject("A");
  a.SetTag("Platform");
  SceneObject& b = scene.CreateObject("B");
  b.SetTag("Platform");
  SceneObject& hidden = scene.CreateObject("Hidden");
  hidden.SetTag("Platform");
  hidden.SetActive(false);
  scene.CreateObject("SceneManager").SetTag("SceneManager");

  EXPECT_EQ(scene.FindWithTag("Platform"), &a);
  EXPECT_THAT(scene.FindObjectsWithTag("Platform"), ElementsAre(&a, &b));
  // The form that fills a kept list replaces what it held.
  std::vector<SceneObject*> kept{&hidden};
  scene.FindObjectsWithTag("Platform", kept);
  EXPECT_THAT(kept, ElementsAre(&a, &b));
  scene.FindObjectsWithTag("Coin", kept);
  EXPECT_TRUE(kept.empty());
  EXPECT_EQ(scene.FindWithTag("platform"), nullptr);
  EXPECT_EQ(scene.Find("SceneManager")->tag(), "SceneManager");
  EXPECT_EQ(scene.Find("Hidden"), nullptr);
  scene.Destroy(a);
  Frame();
  EXPECT_EQ(scene.FindWithTag("Platform"), &b);
}

TEST_F(SceneTest, SetParentKeepsTheWorldPoseOrTheLocalPose) {
  SceneObject& parent = scene.CreateObject("P");
  parent.transform().SetPosition({5, 0, 0});
  parent.transform().SetRotation(Rotation::Euler(0, 90, 0));
  parent.transform().SetLocalScale({2, 2, 2});

  SceneObject& kept = scene.CreateObject("Kept");
  kept.transform().SetPosition({5, 0, 4});
  kept.transform().SetParent(&parent.transform(), true);
  EXPECT_THAT(kept.transform().position(), Near3(Vec3(5, 0, 4)));
  EXPECT_THAT(kept.transform().localPosition(), Near3(Vec3(-2, 0, 0)));  // 4 along +z is -x in P, halved
  EXPECT_THAT(kept.transform().lossyScale(), Near3(Vec3(1, 1, 1)));

  SceneObject& moved = scene.CreateObject("Moved");
  moved.transform().SetPosition({0, 0, 1});
  moved.transform().SetParent(&parent.transform(), false);
  EXPECT_THAT(moved.transform().localPosition(), Near3(Vec3(0, 0, 1)));
  EXPECT_THAT(moved.transform().position(), Near3(Vec3(7, 0, 0)));  // +z turned to +x, doubled
  EXPECT_EQ(parent.transform().GetChild(1), &moved.transform());

  moved.transform().SetParent(nullptr);
  EXPECT_THAT(moved.transform().position(), Near3(Vec3(7, 0, 0)));
  EXPECT_EQ(parent.transform().childCount(), 1);
}

TEST_F(SceneTest, LookAtAndHeadingsFollowTheEngineConventions) {
  Transform& t = scene.CreateObject("T").transform();
  t.LookAt(Vec3(1, 0, 0));
  EXPECT_THAT(t.forward(), Near3(Vec3(1, 0, 0)));
  EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
  EXPECT_NEAR(Rotation::Heading(Vec3(0), Vec3(0, 0, -1)), 180.0f, 1e-4f);
  EXPECT_NEAR(Rotation::Heading(Vec3(0), Vec3(-1, 0, 0)), 270.0f, 1e-4f);

  t.LookAt(Vec3(0, -1, 1));  // down and ahead: pitch 45
  EXPECT_NEAR(t.eulerAngles().x, 45.0f, 1e-3f);
  EXPECT_NEAR(t.up().y, std::sqrt(0.5f), 1e-4f);

  // Euler angles round-trip in the roll, pitch, yaw order.
  const Vec3 e(30, 200, 10);
  EXPECT_THAT(Rotation::ToEuler(Rotation::Euler(e)), Near3(e));
  // Roll first, then pitch, then yaw: the forward axis ignores roll.
  EXPECT_THAT(Rotation::Euler(0, 90, 45) * Vectors::Forward, Near3(Vec3(1, 0, 0)));
}

TEST(SceneShutdownTest, TheEnginesEndDestroysEveryObjectWithItsCallbacksOnce) {
  Log l;
  {
    Engine e;
    SceneObject& a = e.scene().CreateObject("A");
    a.AddComponent<Recorder>(l, "a").logFrames = false;
    e.scene().CreateObject("B", &a).AddComponent<Recorder>(l, "b").logFrames = false;
    e.scene().Destroy(a, 5.0f);  // still pending when the engine ends
    e.Frame(0.01);
    l.Take();
  }
  EXPECT_THAT(l.Take(), ElementsAre("a:disable", "b:disable", "a:destroy", "b:destroy"));
}

}  // namespace
}  // namespace ff::test

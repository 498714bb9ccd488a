// The order of lifecycle callbacks, first activation and execution order, activation changes.
#include <gmock/gmock.h>

#include "Recorder.h"
#include "TestEngine.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;

class LifecycleTest : protected WithLog, public EngineTest {
 protected:
};

// OnCreate runs after the whole hierarchy exists, parents first, so a parent can see its children.
class SeesChild : public Cloneable<SeesChild> {
 public:
  int childrenSeen = -1;

 protected:
  void OnCreate() override { childrenSeen = transform().childCount(); }
};

TEST_F(LifecycleTest, InstantiateRunsCreationParentsFirstAfterTheHierarchyExists) {
  PrefabNode root("Root");
  root.AddComponent<Recorder>(log, "root");
  root.AddComponent<SeesChild>();
  PrefabNode& child = root.AddChild("Child");
  child.AddComponent<Recorder>(log, "child");
  const Prefab prefab(std::move(root));

  SceneObject& o = scene.Instantiate(prefab);
  EXPECT_THAT(log.Take(), ElementsAre("root:create", "root:enable", "child:create", "child:enable"));
  EXPECT_EQ(o.GetComponent<SeesChild>()->childrenSeen, 1);

  Frame();  // 1/60 s: no physics step yet
  EXPECT_THAT(log.Take(), ElementsAre("root:start", "child:start", "root:update", "child:update", "root:late",
                                      "child:late"));
}

TEST_F(LifecycleTest, ExecutionOrderBeatsCreationOrderInStartAndEveryLoop) {
  // The level manager's object is created first, but the session's lower order makes it run first.
  scene.CreateObject("LevelManager").AddComponent<Recorder>(log, "level", 0);
  scene.CreateObject("SceneManager").AddComponent<Recorder>(log, "session", -100);
  log.Take();
  Frames(2);  // 2/60 s: the second frame has the first physics step
  EXPECT_THAT(log.Take(), ElementsAre("session:start", "level:start", "session:update", "level:update",
                                      "session:late", "level:late", "session:step", "level:step",
                                      "session:update", "level:update", "session:late", "level:late"));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnFirstActivationAndDisabledWithoutDestroyCallbacksMissing) {
  PrefabNode root("Hidden");
  root.active = false;
  root.AddComponent<Recorder>(log, "r").logFrames = false;
  SceneObject& o = scene.Instantiate(Prefab(std::move(root)));
  Frames(3);
  EXPECT_TRUE(log.Take().empty());

  o.SetActive(true);
  EXPECT_THAT(log.Take(), ElementsAre("r:create", "r:enable"));
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("r:start"));
  o.SetActive(false);
  o.SetActive(true);
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("r:disable", "r:enable"));  // created and started once only
  scene.Destroy(o);
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("r:disable", "r:destroy"));
}

TEST_F(LifecycleTest, DeactivatingAParentStopsTheChildsCallbacks) {
  SceneObject& parent = scene.CreateObject("P");
  SceneObject& child = scene.CreateObject("C", &parent);
  child.AddComponent<Recorder>(log, "c");
  Frame();
  log.Take();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  EXPECT_TRUE(child.activeSelf());
  Frames(3);
  EXPECT_THAT(log.Take(), ElementsAre("c:disable"));
  parent.SetActive(true);
  Frame();  // t = 5/60 holds the fourth physics step
  EXPECT_THAT(log.Take(), ElementsAre("c:enable", "c:step", "c:update", "c:late"));
}

TEST_F(LifecycleTest, DisabledBehaviourGetsCreatedButNoFrameCallbacks) {
  SceneObject& o = scene.CreateObject("O");
  Recorder& r = o.AddComponent<Recorder>(log, "r");
  log.Take();
  r.SetEnabled(false);
  Frames(2);
  EXPECT_THAT(log.Take(), ElementsAre("r:disable"));
  r.SetEnabled(true);
  Frame();  // t = 3/60 holds the second physics step
  EXPECT_THAT(log.Take(), ElementsAre("r:enable", "r:start", "r:step", "r:update", "r:late"));
}

// A behaviour created during a frame's update gets its first activation before the next physics step.
class Spawner : public Cloneable<Spawner> {
 public:
  Log* log = nullptr;
  bool done = false;

 protected:
  void Update() override {
    if (done) return;
    done = true;
    scene().CreateObject("Spawned").AddComponent<Recorder>(*log, "new");
  }
};

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateStartsAtTheNextOpportunity) {
  scene.CreateObject("S").AddComponent<Spawner>().log = &log;
  Frame();  // t = 1/60: update spawns; the newcomer gets no late update this frame
  EXPECT_THAT(log.Take(), ElementsAre("new:create", "new:enable"));
  Frame();  // t = 2/60: first physics step of the run
  EXPECT_THAT(log.Take(), ElementsAre("new:start", "new:step", "new:update", "new:late"));
}

}  // namespace
}  // namespace ff::test

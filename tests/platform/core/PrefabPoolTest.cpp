// Object pools: a tree taken from a pool and handed back goes through the scene exactly as one made
// and destroyed would (ids, creation order, callbacks, timing), references to it read null once it
// is back, its components start again from the template, and what no longer fits is freed.
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "Recorder.h"
#include "TestEngine.h"
#include "platform/core/PrefabPool.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;

class Counter : public Cloneable<Counter> {
 public:
  int count = 0;
  std::vector<int> seen;  // heap storage the component keeps from one use to the next
};

// A wing-like template: a root with a recording behaviour and a counter, and one child.
std::shared_ptr<const Prefab> Template(Log& log) {
  PrefabNode root("Item");
  root.tag = "Item";
  root.AddComponent<Recorder>(log, "item");
  root.AddComponent<Counter>().count = 7;
  PrefabNode child("Part");
  child.position = Vec3(0.0f, 1.0f, 0.0f);
  child.AddComponent<Recorder>(log, "part");
  root.children.push_back(std::move(child));
  return std::make_shared<const Prefab>(std::move(root), "Item");
}

class PrefabPoolTest : protected WithLog, public EngineTest {
 protected:
  std::shared_ptr<const Prefab> prefab = Template(log);
};

TEST_F(PrefabPoolTest, AHandedBackTreeReadsNullAndComesBackFreshWithItsCallbacks) {
  PrefabPool pool(scene, prefab);
  pool.Fill(1);
  EXPECT_EQ(pool.idle(), 1u);
  EXPECT_EQ(scene.FindWithTag("Item"), nullptr);  // waiting trees are in no list
  EXPECT_TRUE(log.Take().empty());                // and get no callback

  SceneObject& first = pool.Take(Vec3(1.0f, 2.0f, 3.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(pool.idle(), 0u);
  EXPECT_THAT(log.Take(), ElementsAre("item:create", "item:enable", "part:create", "part:enable"));
  Frame();
  EXPECT_THAT(log.Take(), ElementsAre("item:start", "part:start", "item:update", "part:update", "item:late",
                                      "part:late"));
  EXPECT_EQ(scene.FindWithTag("Item"), &first);
  const Ref<SceneObject> oldObject(first);
  Counter* counter = first.GetComponent<Counter>();
  const Ref<Counter> oldCounter(*counter);
  counter->count = 99;
  counter->seen.assign(32, 1);
  first.transform().SetLocalScale(Vec3(5.0f));
  first.SetActive(false);
  first.SetActive(true);
  log.Take();

  // As Destroy with a delay: the tree still runs until then, and goes at the end of that frame.
  pool.HandBack(first, 0.05f);
  Frame();
  Frame();
  EXPECT_TRUE(oldObject);
  const std::uint64_t destructions = scene.destructionCount();
  Frame();
  Frame();
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldCounter);
  EXPECT_EQ(scene.destructionCount(), destructions + 1);  // a handed-back tree counts as one
  EXPECT_EQ(pool.idle(), 1u);
  const std::vector<std::string> lines = log.Take();
  ASSERT_GE(lines.size(), 4u);
  EXPECT_THAT(std::vector<std::string>(lines.end() - 4, lines.end()),
              ElementsAre("item:disable", "part:disable", "item:destroy", "part:destroy"));

  // The same storage again, with new ids: the old references stay null.
  SceneObject& second = pool.Take(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
  EXPECT_EQ(&second, &first);
  EXPECT_FALSE(oldObject);
  EXPECT_FALSE(oldCounter);
  EXPECT_EQ(Ref<SceneObject>(second).Get(), &second);
  EXPECT_THAT(log.Take(), ElementsAre("item:create", "item:enable", "part:create", "part:enable"));
  Counter* again = second.GetComponent<Counter>();
  EXPECT_EQ(again, counter);
  EXPECT_EQ(again->count, 7);  // the template's, not the last use's
  EXPECT_TRUE(again->seen.empty());
  EXPECT_EQ(second.transform().localScale(), Vec3(1.0f));
  ASSERT_EQ(second.transform().children().size(), 1u);
  EXPECT_EQ(second.transform().children()[0]->localPosition(), Vec3(0.0f, 1.0f, 0.0f));
  EXPECT_EQ(second.name(), "Item");
  Frame();
  const std::vector<std::string> next = log.Take();
  ASSERT_GE(next.size(), 2u);
  EXPECT_THAT(std::vector<std::string>(next.begin(), next.begin() + 2), ElementsAre("item:start", "part:start"));
}

// The physics sorts its contacts by collider id and the frame runs behaviours by creation order,
// so a pool must hand out the ids and creation order that made-and-destroyed trees would get,
// whatever else is made and destroyed in between.
TEST_F(PrefabPoolTest, TakingAndHandingBackGivesTheIdsAndOrderOfMakingAndDestroying) {
  struct Step {
    enum Kind { Make, Drop, Other, DropOther } kind;
    int which;
  };
  const std::vector<Step> script = {{Step::Make, 0},  {Step::Other, 0}, {Step::Make, 1}, {Step::Drop, 0},
                                    {Step::Make, 2},  {Step::DropOther, 0}, {Step::Drop, 2}, {Step::Make, 3},
                                    {Step::Other, 1}, {Step::Make, 4}, {Step::Drop, 1}, {Step::Drop, 4},
                                    {Step::Make, 5}, {Step::Make, 6}};
  // Runs the script in a fresh engine and lists the ids of every object and component made by it,
  // and the order the behaviours of the last frame ran in.
  auto run = [&](bool pooled) {
    Log runLog;
    Engine e{Engine::Settings{1}};
    Scene& s = e.scene();
    std::shared_ptr<const Prefab> p = Template(runLog);
    PrefabPool pool(s, p);
    if (pooled) pool.Fill(2);
    std::vector<SceneObject*> items(8, nullptr), others(2, nullptr);
    std::vector<std::uint64_t> ids;
    auto note = [&](const SceneObject& o) {
      ids.push_back((std::uint64_t{o.Id().index} << 32) | o.Id().generation);
      for (const auto& c : o.components()) ids.push_back((std::uint64_t{c->Id().index} << 32) | c->Id().generation);
      for (const Transform* t : o.transform().children()) {
        const SceneObject& child = t->gameObject();
        ids.push_back((std::uint64_t{child.Id().index} << 32) | child.Id().generation);
      }
    };
    for (const Step& st : script) {
      switch (st.kind) {
        case Step::Make:
          items[st.which] = pooled ? &pool.Take(Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f))
                                   : &s.Instantiate(*p, Vec3(0.0f), Quat(1.0f, 0.0f, 0.0f, 0.0f));
          note(*items[st.which]);
          break;
        case Step::Drop:
          if (pooled) {
            pool.HandBack(*items[st.which]);
          } else {
            s.Destroy(*items[st.which]);
          }
          break;
        case Step::Other:
          others[st.which] = &s.CreateObject("Other");
          others[st.which]->AddComponent<Recorder>(runLog, "other" + std::to_string(st.which));
          note(*others[st.which]);
          break;
        case Step::DropOther:
          s.Destroy(*others[st.which]);
          break;
      }
      e.Frame(1.0 / 60.0);
    }
    runLog.Take();
    e.Frame(1.0 / 60.0);
    return std::make_pair(ids, runLog.Take());
  };
  const auto made = run(false);
  const auto pooled = run(true);
  EXPECT_EQ(pooled.first, made.first);
  EXPECT_EQ(pooled.second, made.second);
  EXPECT_FALSE(made.second.empty());
}

TEST_F(PrefabPoolTest, TreesThatNoLongerFitAndTreesBeyondThePoolsRoomAreFreed) {
  PrefabPool pool(scene, prefab);
  pool.Fill(2);
  SceneObject& a = pool.Take();
  SceneObject& b = pool.Take();
  SceneObject& c = pool.Take();  // made new: the pool was empty
  SceneObject& d = pool.Take();
  EXPECT_EQ(pool.idle(), 0u);
  a.AddComponent<Counter>();                 // a component more than the template has
  scene.CreateObject("Extra", &b);           // a child more
  pool.HandBack(a);
  pool.HandBack(b);
  pool.HandBack(c);
  pool.HandBack(d);
  // A plain Destroy of a pooled tree frees it too.
  SceneObject& e = pool.Take();
  scene.Destroy(e);
  Frame();
  EXPECT_EQ(pool.idle(), 2u);  // c and d; the pool holds no more than it was filled to
  EXPECT_EQ(scene.FindWithTag("Item"), nullptr);
  EXPECT_EQ(scene.Find("Extra"), nullptr);
}

TEST_F(PrefabPoolTest, APoolGoneBeforeItsHandBackIsDueLeavesAPlainDestruction) {
  SceneObject* taken = nullptr;
  {
    PrefabPool pool(scene, prefab);
    pool.Fill(1);
    taken = &pool.Take();
    pool.HandBack(*taken, 0.05f);
  }
  const Ref<SceneObject> ref(*taken);
  log.Take();
  Frames(5);
  EXPECT_FALSE(ref);
  const std::vector<std::string> lines = log.Take();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "item:destroy");
  EXPECT_EQ(lines.back(), "part:destroy");
}

}  // namespace
}  // namespace ff::test

// The run order of first activations and frame loops for batches of every size, and activation
// callbacks that activate further objects while a subtree is being walked.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "Recorder.h"
#include "TestEngine.h"

namespace ff::test {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

class RunOrderTest : protected WithLog, public EngineTest {};

// Behaviours made in one batch, with execution orders that repeat and interleave: the start and the
// update follow (order, creation) exactly, whether the batch is small or a whole level's worth. A
// second batch made later merges into the running list at the same rule.
TEST_F(RunOrderTest, FirstActivationsAndUpdatesFollowOrderThenCreationForAnyBatchSize) {
  for (int count : {3, 31, 33, 200}) {
    SCOPED_TRACE(count);
    Log local;  // before the engine: the engine's end still writes into it
    Engine fresh{Engine::Settings{1}};
    auto make = [&](int from, int to) {
      for (int i = from; i < to; ++i) {
        const int order = (i * 7) % 5 - 2;  // -2 .. 2, in no sorted pattern
        fresh.scene().CreateObject("o").AddComponent<Recorder>(local, std::to_string(order) + "#" + std::to_string(i), order);
      }
    };
    auto expected = [](int from, int to, const char* what) {
      std::vector<std::string> out;
      for (int order = -2; order <= 2; ++order) {
        for (int i = from; i < to; ++i) {
          if ((i * 7) % 5 - 2 == order) out.push_back(std::to_string(order) + "#" + std::to_string(i) + ":" + what);
        }
      }
      return out;
    };
    auto only = [](const std::vector<std::string>& lines, const std::string& what) {
      std::vector<std::string> out;
      for (const std::string& l : lines) {
        if (l.size() > what.size() && l.compare(l.size() - what.size(), what.size(), what) == 0) out.push_back(l);
      }
      return out;
    };
    make(0, count);
    local.Take();
    fresh.Frame(1.0 / 60.0);
    const std::vector<std::string> first = local.Take();
    EXPECT_THAT(only(first, ":start"), ElementsAreArray(expected(0, count, "start")));
    EXPECT_THAT(only(first, ":update"), ElementsAreArray(expected(0, count, "update")));

    make(count, count + count / 2 + 1);
    local.Take();
    fresh.Frame(1.0 / 60.0);
    const std::vector<std::string> second = local.Take();
    EXPECT_THAT(only(second, ":start"), ElementsAreArray(expected(count, count + count / 2 + 1, "start")));
    EXPECT_THAT(only(second, ":update"), ElementsAreArray(expected(0, count + count / 2 + 1, "update")));
  }
}

// Enabling one object activates the next from its enable callback, three deep, and the last one
// deactivates the first's child before the first's walk reaches it: every level of the nested walk
// sees its own subtree, each object gets its callbacks once, and the hidden child none at all.
class ActivatesNext : public Cloneable<ActivatesNext> {
 public:
  Log* log = nullptr;
  std::string label;
  SceneObject* next = nullptr;
  SceneObject* hide = nullptr;

  ActivatesNext() = default;
  ActivatesNext(Log& l, std::string name) : log(&l), label(std::move(name)) {}

 protected:
  void OnEnable() override {
    log->Add(label + ":enable");
    if (next != nullptr) next->SetActive(true);
    if (hide != nullptr) hide->SetActive(false);
  }
  void OnDisable() override { log->Add(label + ":disable"); }
};

TEST_F(RunOrderTest, ActivationCallbacksThatActivateOtherObjectsNestCleanly) {
  auto make = [&](const char* name, SceneObject* parent = nullptr) -> ActivatesNext& {
    SceneObject& o = scene.CreateObject(name, parent);
    return o.AddComponent<ActivatesNext>(log, name);
  };
  ActivatesNext& a = make("a");
  ActivatesNext& aChild = make("a.child", &a.gameObject());
  ActivatesNext& b = make("b");
  ActivatesNext& bChild = make("b.child", &b.gameObject());
  ActivatesNext& c = make("c");
  for (ActivatesNext* x : {&a, &b, &c}) x->gameObject().SetActive(false);
  log.Take();
  a.next = &b.gameObject();
  b.next = &c.gameObject();
  c.hide = &aChild.gameObject();
  (void)bChild;

  a.gameObject().SetActive(true);
  EXPECT_THAT(log.Take(), ElementsAre("a:enable", "b:enable", "c:enable", "b.child:enable"));
  EXPECT_FALSE(aChild.gameObject().activeInHierarchy());
  EXPECT_TRUE(bChild.gameObject().activeInHierarchy());
}

}  // namespace
}  // namespace ff::test

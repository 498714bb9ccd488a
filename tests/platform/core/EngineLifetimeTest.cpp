// Engines that outlive each other in any order: which one is current, and what references into a
// destroyed engine read.
#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <memory>

#include "Recorder.h"
#include "platform/core/Engine.h"

namespace ff::test {
namespace {

TEST(EngineLifetimeTest, AReferenceKeptPastItsEngineReadsNullEvenWhenANewEngineReusesEverySlot) {
  Log log;
  Ref<SceneObject> object;
  Ref<Recorder> component;
  Ref<Component> asBase;
  {
    Engine gone;
    SceneObject& o = gone.scene().CreateObject("Gone");
    object = o;
    component = &o.AddComponent<Recorder>(log, "r");
    asBase = component;
    ASSERT_TRUE(object && component && asBase);
  }
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(asBase);
  EXPECT_TRUE(object == nullptr);

  // The new engine's table takes the freed place and hands out the very same object ids: the old
  // references still name the destroyed engine, so they stay null and never reach the new objects.
  Engine fresh;
  SceneObject& o = fresh.scene().CreateObject("Fresh");
  Recorder& r = o.AddComponent<Recorder>(log, "r2");
  ASSERT_EQ(Ref<SceneObject>(o).Id(), object.Id());
  ASSERT_EQ(Ref<Recorder>(r).Id(), component.Id());
  EXPECT_FALSE(object);
  EXPECT_FALSE(component);
  EXPECT_FALSE(Ref<SceneObject>(o) == object);
#if GTEST_HAS_DEATH_TEST
  EXPECT_DEATH((void)object->name(), "null or destroyed reference");
#endif
}

TEST(EngineLifetimeTest, SameIdsInTwoLiveEnginesNameTwoObjects) {
  Engine a;
  Engine b;
  Ref<SceneObject> inA(a.scene().CreateObject("A"));
  Ref<SceneObject> inB(b.scene().CreateObject("B"));
  ASSERT_EQ(inA.Id(), inB.Id());
  EXPECT_FALSE(inA == inB);
  EXPECT_EQ(inA->name(), "A");
  EXPECT_EQ(inB->name(), "B");
}

TEST(EngineLifetimeTest, CurrentIsTheNewestLiveEngineWhateverOrderTheyDieIn) {
  ASSERT_EQ(Engine::CurrentOrNull(), nullptr);
  std::array<int, 3> order{0, 1, 2};
  do {
    std::array<std::unique_ptr<Engine>, 3> engines;
    for (auto& e : engines) e = std::make_unique<Engine>();
    EXPECT_EQ(Engine::CurrentOrNull(), engines[2].get());
    for (int dying : order) {
      engines[dying].reset();
      Engine* newest = nullptr;
      for (auto& e : engines) {
        if (e) newest = e.get();
      }
      EXPECT_EQ(Engine::CurrentOrNull(), newest)
          << "destroying in the order " << order[0] << order[1] << order[2] << ", after " << dying;
    }
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(Engine::CurrentOrNull(), nullptr);
}

}  // namespace
}  // namespace ff::test

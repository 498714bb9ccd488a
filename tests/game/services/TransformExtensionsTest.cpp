// Descendant search by tag: order, inactive objects, exact tags.
#include "TestEngine.h"
#include "game/services/TransformExtensions.h"
#include "platform/core/SceneObject.h"

namespace ff::test {
namespace {

class TransformExtensionsTest : public EngineTest {
 protected:
  SceneObject& Make(const char* name, const char* tag, SceneObject* parent) {
    SceneObject& o = scene.CreateObject(name, parent);
    o.SetTag(tag);
    return o;
  }
  static std::vector<std::string> Names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (const SceneObject* o : objects) out.push_back(o->name());
    return out;
  }

  SceneObject& root = Make("root", "Enemy", nullptr);
  SceneObject& a = Make("A", "Enemy", &root);
  SceneObject& a1 = Make("A1", "Enemy", &a);
  SceneObject& b = Make("B", "Untagged", &root);
  SceneObject& b1 = Make("B1", "Enemy", &b);
  SceneObject& c = Make("C", "enemy", &root);
  SceneObject& d = Make("D", "Enemy", &root);
};

TEST_F(TransformExtensionsTest, DepthFirstPreOrderBelowTheParentOnly) {
  d.SetActive(false);
  EXPECT_EQ(Names(TransformExtensions::FindObjectsWithTag(root.transform(), "Enemy")),
            (std::vector<std::string>{"A", "A1", "B1", "D"}));
  EXPECT_EQ(Names(TransformExtensions::FindObjectsWithTag(a.transform(), "Enemy")), std::vector<std::string>{"A1"});
  EXPECT_EQ(Names(TransformExtensions::FindObjectsWithTag(root.transform(), "enemy")), std::vector<std::string>{"C"});
  EXPECT_TRUE(TransformExtensions::FindObjectsWithTag(root.transform(), "Coin").empty());
  EXPECT_TRUE(TransformExtensions::FindObjectsWithTag(a1.transform(), "Enemy").empty());
}

TEST_F(TransformExtensionsTest, FollowsChildIndexOrderNotCreationOrder) {
  b.transform().SetSiblingIndex(0);
  // Inactive parents do not hide their tagged children either.
  b.SetActive(false);
  EXPECT_EQ(Names(TransformExtensions::FindObjectsWithTag(root.transform(), "Enemy")),
            (std::vector<std::string>{"B1", "A", "A1", "D"}));
}

// FirstWithTag walks on its own and stops early; it must still name what the full search puts first,
// a deep match in an earlier child before a shallow one in a later child. The filling form clears
// what the caller's list held.
TEST_F(TransformExtensionsTest, FirstMatchAndFilledListAgreeWithTheFullSearch) {
  std::vector<SceneObject*> kept{&root, &root, &root};
  for (const bool bFirst : {false, true}) {
    if (bFirst) b.transform().SetSiblingIndex(0);
    for (SceneObject* parent : {&root, &a, &b, &a1}) {
      for (const char* tag : {"Enemy", "enemy", "Untagged", "Coin"}) {
        const std::vector<SceneObject*> all = TransformExtensions::FindObjectsWithTag(parent->transform(), tag);
        EXPECT_EQ(TransformExtensions::FirstWithTag(parent->transform(), tag), all.empty() ? nullptr : all.front())
            << parent->name() << " " << tag << " bFirst " << bFirst;
        TransformExtensions::FindObjectsWithTag(parent->transform(), tag, kept);
        EXPECT_EQ(kept, all) << parent->name() << " " << tag;
      }
    }
  }
  EXPECT_EQ(TransformExtensions::FirstWithTag(root.transform(), "Enemy"), &b1);
}

}  // namespace
}  // namespace ff::test

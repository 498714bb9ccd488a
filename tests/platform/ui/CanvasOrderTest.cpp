// Canvases are drawn and hit-tested by sorting order, and in the order they came among equals; the
// order is rebuilt every frame without a sort that takes memory, so it must stay stable by itself.
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "UiFixture.h"

namespace ff::test {
namespace {

TEST_F(UiTest, CanvasesDrawBySortingOrderThenByArrival) {
  engine.screen().SetSize(1080, 1920);
  struct Entry {
    const char* name;
    int order;
  };
  // Arrival order on the left; what the draw list must show is sorted by order, ties kept in arrival.
  const std::vector<Entry> entries = {{"a", 3}, {"b", 0}, {"c", 3}, {"d", -1}, {"e", 0}, {"f", 3}, {"g", -1}};
  for (const Entry& e : entries) {
    SceneObject& root = scene.CreateObject(std::string("canvas ") + e.name);
    root.AddComponent<Canvas>().sortingOrder = e.order;
    root.AddComponent<RectTransform>();
    SceneObject& item = scene.CreateObject(e.name, &root);
    item.AddComponent<RectTransform>().sizeDelta = Vec2(10.0f);
    item.AddComponent<Image>();
  }
  auto drawn = [&] {
    std::vector<std::string> names;
    for (const UiDrawItem& d : ui().drawList()) names.push_back(d.image->gameObject().name());
    return names;
  };
  for (int frame = 0; frame < 3; ++frame) {  // the same order every frame, from the kept list
    Frame();
    EXPECT_THAT(drawn(), testing::ElementsAre("d", "g", "b", "e", "a", "c", "f")) << frame;
  }
  // A canvas that changes its order moves, and the others keep theirs.
  scene.Find("canvas g")->GetComponent<Canvas>()->sortingOrder = 3;
  Frame();
  EXPECT_THAT(drawn(), testing::ElementsAre("d", "b", "e", "a", "c", "f", "g"));
}

}  // namespace
}  // namespace ff::test

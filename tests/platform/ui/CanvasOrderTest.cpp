// Canvases are drawn and hit-tested by sorting order, and in the order they came among equals; the
// order is rebuilt every frame without a sort that takes memory, so it must stay stable by itself.
// The draw list is rebuilt into kept room, made for hidden elements too.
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

// A panel hidden when the interface was built is shown in the middle of play, and so is one of a
// canvas that came later: both are drawn from the room made when they were created (the list does
// not move), and hit tests reach them.
TEST_F(UiTest, HiddenElementsShownLaterAreDrawnFromTheRoomMadeForThem) {
  MakeCanvas(1080, 1920);
  Box("always", Vec2(0.0f), Vec2(100.0f));
  auto hiddenPanel = [&](SceneObject* parent, int items) -> SceneObject& {
    SceneObject& panel = Box("panel", Vec2(0.0f, 500.0f), Vec2(500.0f), parent);
    for (int i = 0; i < items; ++i) Box("item", Vec2(0.0f), Vec2(10.0f), &panel);
    panel.SetActive(false);
    return panel;
  };
  SceneObject& panel = hiddenPanel(nullptr, 40);
  Frame();
  ASSERT_EQ(ui().drawList().size(), 1u);
  const UiDrawItem* room = ui().drawList().data();
  panel.SetActive(true);
  Frame();
  EXPECT_EQ(ui().drawList().size(), 42u);
  EXPECT_EQ(ui().drawList().data(), room);
  Graphic* hit = ui().Raycast(Vec2(540.0f, 960.0f + 500.0f));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name(), "item");

  SceneObject& second = scene.CreateObject("second canvas");
  second.AddComponent<Canvas>().sortingOrder = 1;
  second.AddComponent<RectTransform>();
  SceneObject& later = hiddenPanel(&second, 60);
  Frame();
  EXPECT_EQ(ui().drawList().size(), 42u);
  room = ui().drawList().data();
  later.SetActive(true);
  Frame();
  EXPECT_EQ(ui().drawList().size(), 42u + 61u);
  EXPECT_EQ(ui().drawList().data(), room);
}

}  // namespace
}  // namespace ff::test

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

// An on-top element keeps its parent's layout but draws after the rest of its canvas, and so takes the
// pointer over the panels after it; two on-top subtrees keep their order, one inside another goes
// with it, and a second canvas still draws after the first.
TEST_F(UiTest, OnTopSubtreesDrawAndHitAfterTheRestOfTheirCanvas) {
  MakeCanvas(1080, 1920);
  SceneObject& area = Box("area", Vec2(0.0f), Vec2(1080.0f, 1920.0f));
  Box("under", Vec2(0.0f), Vec2(10.0f), &area);
  SceneObject& counter = Box("counter", Vec2(100.0f, 0.0f), Vec2(200.0f), &area);
  Rt(counter).onTop = true;
  SceneObject& icon = Box("icon", Vec2(0.0f), Vec2(50.0f), &counter);
  Rt(icon).onTop = true;
  SceneObject& second = Box("second", Vec2(0.0f, 500.0f), Vec2(10.0f), &area);
  Rt(second).onTop = true;
  Box("dimmer", Vec2(0.0f), Vec2(1080.0f, 1920.0f));
  SceneObject& other = scene.CreateObject("other canvas");
  other.AddComponent<Canvas>().sortingOrder = 1;
  other.AddComponent<RectTransform>();
  Box("later canvas", Vec2(0.0f, -900.0f), Vec2(10.0f), &other);
  Frame();
  std::vector<std::string> names;
  for (const UiDrawItem& d : ui().drawList()) names.push_back(d.image->gameObject().name());
  EXPECT_THAT(names, testing::ElementsAre("area", "under", "dimmer", "counter", "icon", "second", "later canvas"));
  // Laid out inside its parent as before: 100 right of the middle.
  EXPECT_FLOAT_EQ(Rt(counter).screenRect().center().x, 640.0f);
  Graphic* hit = ui().Raycast(Vec2(640.0f, 960.0f));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name(), "icon");
  hit = ui().Raycast(Vec2(700.0f, 960.0f));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->gameObject().name(), "counter");
}

}  // namespace
}  // namespace ff::test

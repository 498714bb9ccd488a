// The interface's tween adapters over real frames.
#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/UiTweens.h"

namespace ff::test {
namespace {

TEST_F(UiTest, FadesCountersAndMovesReachTheirEnds) {
  MakeCanvas(1080, 1920);
  SceneObject& o = Box("Icon", Vec2(0.0f), Vec2(100, 100));
  auto& image = *o.GetComponent<Image>();
  image.color = Color(1, 0, 0, 0);
  auto& label = o.AddComponent<Text>();
  label.text = "0";
  bool faded = false;
  UiTweens::Fade(image, 1.0f, 0.5f).OnComplete([&] { faded = true; });
  UiTweens::Counter(label, 0, 105, 0.75f);
  UiTweens::AnchorPos(Rt(o), Vec2(200, -100), 0.25f);
  Frame();
  Seconds(0.3);
  EXPECT_FALSE(faded);
  EXPECT_GT(image.color.a, 0.0f);
  EXPECT_EQ(image.color.r, 1.0f);  // a fade leaves the other channels alone
  ui().Layout();
  EXPECT_NEAR(Rt(o).screenRect().x, 690.0f, 1e-3f);
  EXPECT_NEAR(Rt(o).screenRect().y, 810.0f, 1e-3f);
  Seconds(0.5);
  EXPECT_TRUE(faded);
  EXPECT_EQ(image.color.a, 1.0f);
  EXPECT_EQ(label.text, "105");

  // A fade filed under the label does not stop the element's motion, and the other way round.
  UiTweens::Scale(Rt(o), 2.0f, 0.5f);
  UiTweens::Fade(label, 0.0f, 0.5f);
  EXPECT_EQ(Tweens::Kill(label), 1);
  Seconds(0.6);
  EXPECT_NEAR(o.transform().localScale().x, 2.0f, 1e-5f);
  EXPECT_EQ(label.color.a, 1.0f);
}

}  // namespace
}  // namespace ff::test

// World labels sit on their object, in its plane, scaled and turned with it.
#include "UiFixture.h"
#include "platform/core/Transform.h"
#include "platform/ui/Font.h"
#include "platform/ui/WorldLabel.h"

namespace ff::test {
namespace {

TEST_F(UiTest, WorldLabelIsCentredOnItsObjectAndFollowsItsPose) {
  SceneObject& bot = scene.CreateObject("Bot");
  bot.transform().SetPosition(Vec3(4.0f, 0.0f, 10.0f));
  SceneObject& o = scene.CreateObject("Name", &bot);
  o.transform().SetLocalPosition(Vec3(0.0f, 2.5f, 0.0f));
  auto& label = o.AddComponent<WorldLabel>();
  label.text = "Rex";
  label.fontSize = 0.5f;
  const Font& font = ui().font();
  const float w = font.Advance('R', 0.5f) + font.Kerning('R', 'e', 0.5f) + font.Advance('e', 0.5f) +
                  font.Kerning('e', 'x', 0.5f) + font.Advance('x', 0.5f);
  const float h = font.LineHeight(0.5f);

  auto c = label.WorldCorners();
  EXPECT_NEAR(c[0].x, 4.0f - w / 2, 1e-4f);
  EXPECT_NEAR(c[0].y, 2.5f - h / 2, 1e-4f);
  EXPECT_NEAR(c[2].x, 4.0f + w / 2, 1e-4f);
  EXPECT_NEAR(c[2].y, 2.5f + h / 2, 1e-4f);
  EXPECT_NEAR(c[0].z, 10.0f, 1e-5f);

  // Turned half round about y (as a label facing the camera is) and doubled: mirrored in x, twice as big.
  o.transform().SetLocalEulerAngles(Vec3(0.0f, 180.0f, 0.0f));
  o.transform().SetLocalScale(Vec3(2.0f));
  c = label.WorldCorners();
  EXPECT_NEAR(c[0].x, 4.0f + w, 1e-4f);
  EXPECT_NEAR(c[2].x, 4.0f - w, 1e-4f);
  EXPECT_NEAR(c[2].y - c[0].y, 2.0f * h, 1e-4f);

  // Upper-left alignment hangs the text below and to the right of the origin (in its own plane).
  o.transform().SetLocalEulerAngles(Vec3(0.0f));
  o.transform().SetLocalScale(Vec3(1.0f));
  label.alignment = TextAlignment::UpperLeft;
  c = label.WorldCorners();
  EXPECT_NEAR(c[1].x, 4.0f, 1e-4f);
  EXPECT_NEAR(c[1].y, 2.5f, 1e-4f);
}

}  // namespace
}  // namespace ff::test

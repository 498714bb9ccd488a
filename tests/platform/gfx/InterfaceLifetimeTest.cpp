// The interface drawn after a frame that destroyed some of it: the front-ends draw once the engine's
// frame is over, and by then its end may have destroyed elements that the frame had laid out.
#include <gtest/gtest.h>

#include <memory>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/gfx/GlRenderer.h"
#include "platform/gfx/OffscreenContext.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "Ci.h"
#include "SharedContext.h"
#include "TestEngine.h"

namespace ff {
namespace {

constexpr int FrameW = 90, FrameH = 160;

using test::SharedContext;

class InterfaceLifetimeTest : public test::EngineTest {
 protected:
  void SetUp() override {
    if (!SharedContext().ok()) {
      const std::string why = "no OpenGL ES 3.0 context here (" + SharedContext().error() + ")";
      if (test::UnderCi()) FAIL() << why << "; under CI=true that is a failure";
      GTEST_SKIP() << why;
    }
    engine.screen().SetSize(FrameW, FrameH);
    engine.Service<RenderSystem>();
    engine.Service<CameraSystem>();
    engine.Service<UiSystem>();
    SceneObject& cam = scene.CreateObject("Camera");
    engine.Service<CameraSystem>().SetMainCamera(&cam.AddComponent<Camera>());
    renderer_ = std::make_unique<GlRenderer>(engine);
  }
  void TearDown() override { renderer_.reset(); }

  bool CentreIsBlue() {
    renderer_->DrawFrame(FrameW, FrameH);
    int w = 0, h = 0;
    const std::vector<std::uint8_t> px = renderer_->ReadPixels(w, h);
    const std::size_t i = (static_cast<std::size_t>(h / 2) * w + w / 2) * 4;
    return px[i] < 20 && px[i + 2] > 230;
  }

  std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(InterfaceLifetimeTest, AnElementDestroyedAtTheFramesEndIsNotDrawn) {
  SceneObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<RectTransform>();
  canvas.AddComponent<Canvas>();
  // Many short-lived elements, as the flying coin icons are, so freed memory is reused at once.
  std::vector<SceneObject*> icons;
  for (int i = 0; i < 20; ++i) {
    SceneObject& icon = scene.CreateObject("Icon", &canvas);
    auto& rt = icon.AddComponent<RectTransform>();
    rt.anchorMin = Vec2(0.25f);
    rt.anchorMax = Vec2(0.75f);
    rt.sizeDelta = Vec2(0.0f);
    icon.AddComponent<Image>().color = Color(0.0f, 0.0f, 1.0f, 1.0f);
    icons.push_back(&icon);
  }
  engine.Frame(1.0 / 60.0);
  ASSERT_TRUE(CentreIsBlue());

  for (SceneObject* icon : icons) scene.Destroy(*icon);
  engine.Frame(1.0 / 60.0);
  EXPECT_FALSE(CentreIsBlue()) << "the icons were destroyed at the end of the frame just drawn";
}

}  // namespace
}  // namespace ff

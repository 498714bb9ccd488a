// The drawing backend on a real ES 3.0 context without a window (Mesa's software renderer): what
// reaches the pixels, and how many draw calls it takes. Skipped, with a message, where no context
// can be made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

#include <fstream>
#include <sstream>

#include "platform/camera/Camera.h"
#include "platform/camera/CameraSystem.h"
#include "platform/gfx/GlRenderer.h"
#include "platform/gfx/OffscreenContext.h"
#include "platform/gfx/PngWriter.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshLibrary.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "Ci.h"
#include "SharedContext.h"
#include "TestEngine.h"

// Mesa's software driver keeps a few small allocations of its own until the process ends (its
// compiler's tables); they are the driver's, not ours.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libLLVM\nleak:libgallium\nleak:swrast_dri\nleak:libicuuc\nleak:libEGL_mesa\nleak:libglapi\n";
}

namespace ff {
namespace {

constexpr int W = 180, H = 320;

using test::SharedContext;

class GlRendererTest : public test::EngineTest {
 protected:
  void SetUp() override {
    if (!SharedContext().ok()) {
      const std::string why = "no OpenGL ES 3.0 context here (" + SharedContext().error() + ")";
      if (test::UnderCi()) FAIL() << why << "; under CI=true that is a failure";
      GTEST_SKIP() << why;
    }
    engine.screen().SetSize(W, H);
    engine.Service<RenderSystem>();
    engine.Service<CameraSystem>();
    engine.Service<UiSystem>();
    SceneObject& cam = scene.CreateObject("Camera");
    cam.transform().SetLocalPosition(Vec3(0.0f, 0.0f, -10.0f));
    engine.Service<CameraSystem>().SetMainCamera(&cam.AddComponent<Camera>());
    renderer_ = std::make_unique<GlRenderer>(engine);
  }
  void TearDown() override { renderer_.reset(); }

  struct Pixel {
    int r, g, b;
  };
  // Pixel at (x, y) in render pixels, origin bottom-left, of a freshly drawn frame.
  std::vector<std::uint8_t> Draw() {
    Frame();
    renderer_->DrawFrame(W, H);
    int w = 0, h = 0;
    std::vector<std::uint8_t> px = renderer_->ReadPixels(w, h);
    EXPECT_EQ(w, W);
    EXPECT_EQ(h, H);
    return px;
  }
  static Pixel At(const std::vector<std::uint8_t>& px, int x, int y) {
    const std::size_t i = (static_cast<std::size_t>(y) * W + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
  }
  MeshRenderer& Box(Vec3 at, Color c) {
    SceneObject& o = scene.CreateObject("Box");
    o.transform().SetLocalPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.SetColor(c);
    return r;
  }
  SceneObject& Canvas() {
    SceneObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<RectTransform>();
    canvas.AddComponent<ff::Canvas>();
    return canvas;
  }

  std::unique_ptr<GlRenderer> renderer_;
};

TEST_F(GlRendererTest, TheSkyIsTheMoodsGradientFromHorizonToZenith) {
  Material& sky = engine.Service<RenderSettings>().skybox();
  sky.SetColor(RenderSettings::SkyBottom, Color(1.0f, 0.0f, 0.0f, 1.0f));
  sky.SetColor(RenderSettings::SkyTop, Color(0.0f, 0.0f, 1.0f, 1.0f));
  const auto px = Draw();
  const Pixel bottom = At(px, W / 2, 2), top = At(px, W / 2, H - 2);
  EXPECT_GT(bottom.r, 240);
  EXPECT_LT(bottom.b, 15);
  EXPECT_GT(top.b, 240);
  EXPECT_LT(top.r, 15);
  EXPECT_EQ(renderer_->stats().drawCalls, 1);
}

TEST_F(GlRendererTest, ManyCopiesAreOneInstancedDrawAndFogTakesTheFarOnes) {
  for (int i = 0; i < 300; ++i) Box(Vec3(static_cast<float>(i % 3) - 1.0f, -3.0f, static_cast<float>(i / 3)), Color::Red());
  Box(Vec3(0.0f, 0.0f, 0.0f), Color::Red());
  const auto px = Draw();
  EXPECT_EQ(renderer_->stats().worldBatches, 1);
  EXPECT_EQ(renderer_->stats().instances, 301);
  const Pixel near = At(px, W / 2, H / 2);
  EXPECT_GT(near.r, 120);
  EXPECT_LT(near.g, 60);

  RenderSettings& settings = engine.Service<RenderSettings>();
  settings.fog = true;
  settings.fogColor = Color(0.0f, 1.0f, 0.0f, 1.0f);
  settings.fogStartDistance = 0.0f;
  settings.fogEndDistance = 5.0f;
  const Pixel fogged = At(Draw(), W / 2, H / 2);
  EXPECT_GT(fogged.g, 240);
  EXPECT_LT(fogged.r, 15);
}

// What the camera cannot see is not drawn: behind it, far to a side, past its far plane. What
// reaches into the view is, even when its centre lies outside it.
TEST_F(GlRendererTest, OnlyWhatReachesIntoTheViewIsDrawn) {
  const float far = engine.Service<CameraSystem>().MainCamera()->farClipPlane;
  Box(Vec3(0.0f, 0.0f, 0.0f), Color::Red());                 // in front
  Box(Vec3(0.0f, 0.0f, -30.0f), Color::Red());               // behind
  Box(Vec3(200.0f, 0.0f, 0.0f), Color::Red());               // far to the right
  Box(Vec3(0.0f, -200.0f, 5.0f), Color::Red());              // far below
  Box(Vec3(0.0f, 0.0f, far + 50.0f), Color::Red());          // past the far plane
  Box(Vec3(60.0f, 0.0f, 0.0f), Color::Green()).gameObject().transform().SetLocalScale(Vec3(119.0f, 1.0f, 1.0f));
  const auto px = Draw();
  EXPECT_EQ(renderer_->stats().instances, 2);
  EXPECT_EQ(renderer_->stats().worldBatches, 1);
  const Pixel right = At(px, W - 3, H / 2);  // the long box's near end, at the right edge
  EXPECT_GT(right.g, 100);
}

TEST_F(GlRendererTest, TheClippingPlaneCutsAwayTheSideBehindIt) {
  MeshRenderer& r = Box(Vec3(0.0f), Color::Red());
  r.gameObject().transform().SetLocalScale(Vec3(4.0f));
  r.material().SetVector("_Plane", Vec4(0.0f, 1.0f, 0.0f, 0.0f));  // keeps y >= 0
  const auto px = Draw();
  EXPECT_GT(At(px, W / 2, H / 2 + 20).r, 120);
  const Pixel below = At(px, W / 2, H / 2 - 20);
  EXPECT_FALSE(below.r > 120 && below.g < 60) << "the lower half should be cut away";
}

// A copy small in the frame is drawn with its mesh's far shape, in its own colour, in one more call;
// a large one with the mesh itself.
TEST_F(GlRendererTest, CopiesSmallInTheFrameTakeTheFarShape) {
  MeshLibrary& meshes = engine.Service<RenderSystem>().meshes();
  meshes.Register("Lamp", [] {
    MeshBuilder b("Lamp");
    b.Sphere(Mat4(1.0f), 8, 14);
    return b.Build();
  });
  meshes.RegisterFar("Lamp", [] { return MeshLibrary::BuildPrimitive("Cube"); }, 30.0f);
  auto lamp = [&](Vec3 at) {
    MeshRenderer& r = Box(at, Color::Red());
    r.mesh = "Lamp";
    r.gameObject().transform().SetLocalScale(Vec3(2.0f));
  };
  lamp(Vec3(0.0f, 2.0f, 0.0f));     // about 110 pixels across
  lamp(Vec3(0.0f, 0.0f, 200.0f));  // about 3
  const auto px = Draw();
  const Mesh& m = meshes.Get("Lamp");
  EXPECT_EQ(renderer_->stats().instances, 2);
  EXPECT_EQ(renderer_->stats().farInstances, 1);
  EXPECT_EQ(renderer_->stats().worldBatches, 2);
  EXPECT_EQ(renderer_->stats().triangles, static_cast<long long>((m.indices.size() + m.far->indices.size()) / 3));
  const Pixel far = At(px, W / 2, H / 2);
  EXPECT_GT(far.r, 120);
  EXPECT_LT(far.g, 60);
}

// Faces turned away from the camera are not drawn, unless the part is two-sided or the copy is
// mirrored (its faces then turn the other way on the screen).
TEST_F(GlRendererTest, OnlyTheFacesTurnedTowardsTheCameraOfOneSidedPartsAreDrawn) {
  MeshLibrary& meshes = engine.Service<RenderSystem>().meshes();
  // A batch with a mirrored copy keeps both sides of all its copies, so that one has a mesh of its own.
  for (const char* name : {"Card", "CardM", "Card2"}) {
    const bool twoSided = std::string(name) == "Card2";
    meshes.Register(name, [twoSided] {
      MeshBuilder b("Card");
      if (twoSided) b.TwoSided();
      b.BoxFace(Mat4(1.0f), 5);  // at z = -0.5, facing -z: towards the camera
      return b.Build();
    });
  }
  struct Case {
    const char* what;
    const char* mesh;
    float yaw, mirror;
    bool drawn;
  };
  const Case cases[] = {
      {"facing the camera", "Card", 0.0f, 1.0f, true},
      {"turned away", "Card", 180.0f, 1.0f, false},
      {"mirrored, facing the camera", "CardM", 0.0f, -1.0f, true},
      {"two-sided, turned away", "Card2", 180.0f, 1.0f, true},
  };
  for (int k = 0; k < 4; ++k) {
    MeshRenderer& r = Box(Vec3(-3.0f + 2.0f * static_cast<float>(k), 0.0f, 0.0f), Color::Red());
    r.mesh = cases[k].mesh;
    r.gameObject().transform().SetLocalScale(Vec3(1.5f * cases[k].mirror, 1.5f, 1.5f));
    r.gameObject().transform().SetLocalRotation(Quat(glm::radians(Vec3(0.0f, cases[k].yaw, 0.0f))));
  }
  const auto px = Draw();
  const Camera& cam = *engine.Service<CameraSystem>().MainCamera();
  for (int k = 0; k < 4; ++k) {
    const Vec3 s = cam.WorldToScreenPoint(Vec3(-3.0f + 2.0f * static_cast<float>(k), 0.0f, 0.0f), Vec2(W, H));
    const Pixel p = At(px, static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_EQ(p.r > 120 && p.g < 60, cases[k].drawn) << cases[k].what;
  }
}

TEST_F(GlRendererTest, TheInterfaceIsDrawnOnTopWithItsText) {
  Box(Vec3(0.0f), Color::Red()).gameObject().transform().SetLocalScale(Vec3(20.0f));
  SceneObject& canvas = Canvas();
  SceneObject& panel = scene.CreateObject("Panel", &canvas);
  auto& rt = panel.AddComponent<RectTransform>();
  rt.anchorMin = Vec2(0.0f, 0.0f);
  rt.anchorMax = Vec2(0.5f, 0.25f);
  rt.sizeDelta = Vec2(0.0f);
  panel.AddComponent<Image>().color = Color(0.0f, 0.0f, 1.0f, 1.0f);

  SceneObject& label = scene.CreateObject("Coins", &canvas);
  auto& lt = label.AddComponent<RectTransform>();
  lt.anchorMin = Vec2(0.0f, 0.75f);
  lt.anchorMax = Vec2(1.0f, 1.0f);
  lt.sizeDelta = Vec2(0.0f);
  Text& text = label.AddComponent<Text>();
  text.text = "888";
  text.fontSize = 300.0f;
  text.color = Color::White();

  auto whiteInTopQuarter = [&](const std::vector<std::uint8_t>& px) {
    int n = 0;
    for (int y = H * 3 / 4; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const Pixel p = At(px, x, y);
        if (p.r > 200 && p.g > 200 && p.b > 200) ++n;
      }
    }
    return n;
  };
  const auto px = Draw();
  const Pixel image = At(px, W / 4, H / 8);
  EXPECT_LT(image.r, 15);
  EXPECT_GT(image.b, 240);
  const int lit = whiteInTopQuarter(px);
  EXPECT_GT(lit, 200) << "the label's glyphs should cover part of the red box";
  EXPECT_LT(lit, W * H / 4 / 2);
  EXPECT_LE(renderer_->stats().uiCalls, 2);  // the white image, then the glyphs

  text.text = "1";
  EXPECT_LT(whiteInTopQuarter(Draw()), lit);
}

TEST(PngWriterTest, TheFileIsTopRowFirstWhateverOrderGlReadsIn) {
  const std::string path = ::testing::TempDir() + "/ff_png_writer_test.png";
  // Bottom row red, top row blue, as glReadPixels hands them over.
  const std::vector<std::uint8_t> rgba = {255, 0, 0, 255, 255, 0, 0, 255, 0, 0, 255, 255, 0, 0, 255, 255};
  ASSERT_TRUE(PngWriter::WriteBottomUp(path, 2, 2, rgba));
  std::ifstream in(path, std::ios::binary);
  std::stringstream bytes;
  bytes << in.rdbuf();
  const auto sprite = Sprite::FromPng(path, bytes.str());
  ASSERT_EQ(sprite->width(), 2);
  ASSERT_EQ(sprite->height(), 2);
  const std::vector<std::uint8_t>& data = sprite->pixels();
  // Sprites keep rows bottom-up: the file's bottom row (red) comes first again.
  EXPECT_EQ(data[0], 255);
  EXPECT_EQ(data[2], 0);
  EXPECT_EQ(data[8 + 2], 255);
  EXPECT_EQ(data[8 + 0], 0);
  std::remove(path.c_str());
  EXPECT_FALSE(PngWriter::WriteBottomUp(::testing::TempDir() + "/no/such/dir/x.png", 2, 2, rgba));
  EXPECT_FALSE(PngWriter::WriteBottomUp(path, 3, 3, rgba));  // fewer pixels than the size says
}

// Which renderers get no multisampling: the ones that rasterise on the CPU, named the way browsers
// and drivers name them; phone and desktop GPUs keep it.
TEST(SoftwareRasteriser, NamedByTheRendererString) {
  const struct {
    const char* renderer;
    bool software;
  } cases[] = {
      {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (Subzero) (0x0000C0DE)), SwiftShader driver)", true},
      {"Google SwiftShader", true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
      {"softpipe", true},
      {"Microsoft Basic Render Driver", true},
      {"Mali-G78", false},
      {"Adreno (TM) 730", false},
      {"Apple GPU", false},
      {"ANGLE (Intel, Mesa Intel(R) UHD Graphics 620 (KBL GT2), OpenGL 4.6)", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(GlRenderer::IsSoftwareRasteriser(c.renderer), c.software) << c.renderer;
}

}  // namespace
}  // namespace ff

// Sprites decoded from PNG through the resource service; broken files name themselves.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "UiFixture.h"
#include "platform/assets/ContentError.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/UiResources.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace ff::test {
namespace {

// A 2 x 3 PNG: the top row red, everything else blue.
std::string SmallPng() {
  unsigned char px[3][2][4];
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 2; ++x) {
      const bool top = y == 0;
      px[y][x][0] = top ? 255 : 0;
      px[y][x][1] = 0;
      px[y][x][2] = top ? 0 : 255;
      px[y][x][3] = 255;
    }
  }
  std::string out;
  stbi_write_png_to_func([](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), static_cast<std::size_t>(size)); },
                         &out, 2, 3, 4, px, 2 * 4);
  return out;
}

class SpriteTest : public UiTest {
 protected:
  std::filesystem::path root = std::filesystem::path(FF_TEST_GENERATED_RESOURCES) / "ui-test-sprites";
  Resources& resources = engine.Service<Resources>();

  SpriteTest() {
    std::filesystem::create_directories(root / "Canvas");
    resources.SetRoots({root.string()});
    RegisterUiResources(resources);
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(root / name, std::ios::binary) << bytes;
  }
};

TEST_F(SpriteTest, DecodesPngBottomRowFirst) {
  Write("Canvas/levelNext.png", SmallPng());
  auto sprite = resources.Load<Sprite>("Canvas/levelNext");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->width(), 2);
  EXPECT_EQ(sprite->height(), 3);
  EXPECT_EQ(sprite->name(), "levelNext");
  const auto& p = sprite->pixels();
  EXPECT_EQ(p[2], 255);                   // lower-left is blue
  EXPECT_EQ(p[(2 * 2 + 1) * 4 + 0], 255);  // upper-right is red

  // An image that names it in data gets it on creation.
  MakeCanvas(1080, 1920);
  auto& image = scene.CreateObject("Box", canvasObject).AddComponent<Image>();
  EXPECT_EQ(image.sprite, nullptr);
  Image proto;
  proto.spritePath = "Canvas/levelNext";
  PrefabNode node("Box");
  node.components.push_back(proto.Clone());
  SceneObject& made = scene.Instantiate(Prefab(std::move(node)), canvasObject);
  EXPECT_EQ(made.GetComponent<Image>()->sprite, sprite);
}

TEST_F(SpriteTest, MalformedPngIsAContentErrorNamingTheFile) {
  const std::string good = SmallPng();
  for (const std::string& bytes : {std::string("GIF89a not a png"), good.substr(0, 40), std::string()}) {
    Write("Canvas/broken.png", bytes);
    resources.Release<Sprite>("Canvas/broken");
    try {
      resources.Load<Sprite>("Canvas/broken");
      FAIL() << "expected a content error";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.file(), "Canvas/broken.png");
    }
  }
}

TEST_F(SpriteTest, ChunkLengthsAndSizesAreCheckedBeforeTheDecoderTrustsThem) {
  // The first chunk after the 8-byte signature and the 25-byte IHDR is the image data.
  const std::string good = SmallPng();
  constexpr std::size_t DataChunk = 33;
  ASSERT_EQ(good.substr(DataChunk + 4, 4), "IDAT");

  // A short file whose data chunk claims 1.4 GB: the decoder reserved all of it before noticing.
  std::string huge = good;
  huge.replace(DataChunk, 4, std::string("\x53\x33\xff\xff", 4));
  Write("Canvas/broken.png", huge);
  try {
    resources.Load<Sprite>("Canvas/broken");
    FAIL() << "expected a content error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.file(), "Canvas/broken.png");
    EXPECT_EQ(e.pointer(), "byte 33");
  }

  // A header claiming 16 million pixels a side: the decoder reserved room for them from a tiny file.
  std::string wide = good;
  wide.replace(16, 4, std::string("\x00\xff\xf6\x01", 4));
  Write("Canvas/broken.png", wide);
  resources.Release<Sprite>("Canvas/broken");
  try {
    resources.Load<Sprite>("Canvas/broken");
    FAIL() << "expected a content error";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.expected(), "an image of at most 4096 x 4096 pixels, found 16774657 x 3");
  }

  // An empty data chunk is legal and holds nothing; the decoder copied into a buffer it never made.
  std::string withEmpty = good;
  withEmpty.insert(DataChunk, std::string("\0\0\0\0IDAT\x35\xaf\x06\x1e", 12));
  Write("Canvas/levelNext.png", withEmpty);
  const auto sprite = resources.Load<Sprite>("Canvas/levelNext");
  ASSERT_TRUE(sprite);
  EXPECT_EQ(sprite->pixels(), Sprite::FromPng("Canvas/levelNext.png", good)->pixels());
}

TEST_F(SpriteTest, AMissingSpriteInDataIsReported) {
  MakeCanvas(1080, 1920);
  Image proto;
  proto.spritePath = "Canvas/nothing";
  PrefabNode node("Box");
  node.components.push_back(proto.Clone());
  EXPECT_THROW(scene.Instantiate(Prefab(std::move(node)), canvasObject), FileNotFoundError);
}

// A result screen's images sit under an inactive panel and are created when it is first shown, in
// the middle of play; their sprites are loaded with the interface's first image instead. A sprite
// that is missing or broken is still reported by its own image when that one is shown, as before.
TEST_F(SpriteTest, InactiveImagesOfAnInterfaceGetTheirSpritesAsItIsBuilt) {
  Write("Canvas/levelNext.png", SmallPng());
  Write("Canvas/broken.png", "GIF89a not a png");
  MakeCanvas(1080, 1920);
  auto imageNode = [](const std::string& name, const std::string& path, bool active) {
    PrefabNode node(name);
    node.active = active;
    node.AddComponent<Image>().spritePath = path;
    return node;
  };
  PrefabNode screen = imageNode("Screen", "Canvas/levelNext", true);
  screen.children.push_back(imageNode("Later", "Canvas/levelNext", false));
  screen.children.push_back(imageNode("Missing", "Canvas/nothing", false));
  screen.children.push_back(imageNode("Broken", "Canvas/broken", false));
  SceneObject& made = scene.Instantiate(Prefab(std::move(screen)), canvasObject);
  auto image = [&](int child) { return made.transform().GetChild(child)->gameObject().GetComponent<Image>(); };

  EXPECT_EQ(image(0)->sprite, resources.Load<Sprite>("Canvas/levelNext"));
  EXPECT_EQ(image(1)->sprite, nullptr);
  EXPECT_EQ(image(2)->sprite, nullptr);
  made.transform().GetChild(0)->gameObject().SetActive(true);
  EXPECT_EQ(image(0)->sprite, resources.Load<Sprite>("Canvas/levelNext"));
  try {
    made.transform().GetChild(1)->gameObject().SetActive(true);
    FAIL() << "expected the missing sprite to be reported";
  } catch (const FileNotFoundError& e) {
    EXPECT_STREQ(e.what(), "sprite Canvas/nothing of Missing was not found");
  }
  EXPECT_THROW(made.transform().GetChild(2)->gameObject().SetActive(true), ContentError);
}

// The web build provides its sprites as deferred ones, drawn when first drawn on screen. Building an
// interface of them, with hidden screens, and laying it out draws none; the first pixels() draws it,
// once, exactly as made; a sprite whose drawing failed is drawn again when next asked for.
TEST_F(SpriteTest, ADeferredSpriteIsDrawnWhenItsPixelsAreFirstAskedForAndOnce) {
  int drawn = 0;
  bool fail = false;
  const std::vector<std::uint8_t> picture = {1, 2, 3, 4, 5, 6, 7, 8};  // 2 x 1
  auto sprite = Sprite::Deferred("coin", 2, 1, [&] {
    if (fail) throw std::runtime_error("no memory for it");
    ++drawn;
    return picture;
  });
  resources.Provide<Sprite>("Canvas/coin", sprite);
  MakeCanvas(1080, 1920);
  PrefabNode screen("Screen");
  screen.AddComponent<Image>().spritePath = "Canvas/coin";
  PrefabNode later("Later");
  later.active = false;
  later.AddComponent<Image>().spritePath = "Canvas/coin";
  screen.children.push_back(std::move(later));
  SceneObject& made = scene.Instantiate(Prefab(std::move(screen)), canvasObject);
  ui().Layout();
  EXPECT_EQ(made.GetComponent<Image>()->sprite, sprite);
  EXPECT_EQ(made.transform().GetChild(0)->gameObject().GetComponent<Image>()->sprite, sprite);
  EXPECT_FALSE(ui().drawList().empty());
  EXPECT_EQ(sprite->size(), Vec2(2.0f, 1.0f));
  EXPECT_EQ(drawn, 0);
  EXPECT_FALSE(sprite->made());

  fail = true;
  EXPECT_THROW(sprite->pixels(), std::runtime_error);
  EXPECT_FALSE(sprite->made());
  fail = false;
  EXPECT_EQ(sprite->pixels(), picture);
  EXPECT_EQ(sprite->pixels(), picture);
  EXPECT_TRUE(sprite->made());
  EXPECT_EQ(drawn, 1);
}

#if GTEST_HAS_DEATH_TEST
TEST(DeferredSpriteTest, ADrawingOfAnotherSizeIsAProgrammingError) {
  auto sprite = Sprite::Deferred("coin", 2, 2, [] { return std::vector<std::uint8_t>(8, 0); });
  EXPECT_DEATH(sprite->pixels(), "made at another size");
}
#endif

}  // namespace
}  // namespace ff::test

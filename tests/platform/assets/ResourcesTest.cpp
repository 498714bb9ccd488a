// Lookup by path and kind, root order, the cache, release and paths that try to leave the roots.
#include <cstdlib>
#include <optional>

#include "AssetsFixture.h"
#include "platform/assets/TextAsset.h"

namespace ff::test {
namespace {

// Resources are looked up here by path and type together: the type asked for selects the file
// suffix and decoder, the roots are tried in order, and the decoded object is shared through a
// cache until it is released or the roots change. Blob is a kind of its own that keeps what its
// decoder was handed, so a test can inspect it. The last test builds its own engines instead of
// using the fixture, because it checks the roots an engine starts with.
struct Blob {
  std::string path, file, bytes;
};

TEST_F(AssetsTest, FindsAResourceOnlyAsItsOwnKind) {
  const auto text = resources.Load<TextAsset>("Util/Hello");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "hello from the sources");
  // A text file at the same path is no template, and a template is no text.
  EXPECT_EQ(resources.Load<Prefab>("Util/Hello"), nullptr);
  EXPECT_EQ(resources.Load<TextAsset>("Prefabs/Wing"), nullptr);
  EXPECT_NE(resources.Load<Prefab>("Prefabs/Wing"), nullptr);
  // A missing file gives null, unlike a broken one, which throws.
  EXPECT_EQ(resources.Load<TextAsset>("Util/Missing"), nullptr);
}

TEST_F(AssetsTest, EarlierRootsShadowLaterOnesAndChangingRootsForgetsTheCache) {
  resources.SetRoots({Data("generated"), Data("good")});
  EXPECT_EQ(resources.Load<TextAsset>("Util/Hello")->text(), "hello from the build");
  // Fallback works file by file: Plain is absent from the first root, so the second supplies it.
  EXPECT_EQ(resources.Load<TextAsset>("Util/Plain")->text(), "only in the sources");
  resources.SetRoots({Data("good")});
  EXPECT_FALSE(resources.IsCached<TextAsset>("Util/Hello"));
  EXPECT_EQ(resources.Load<TextAsset>("Util/Hello")->text(), "hello from the sources");
}

// Something made in memory stands in for a file: found without one, ahead of one at the same path,
// and, like everything cached, forgotten when the roots change.
TEST_F(AssetsTest, AProvidedResourceNeedsNoFileAndShadowsOne) {
  const auto made = std::make_shared<const TextAsset>("made in memory");
  resources.Provide<TextAsset>("Util/Made", made);
  // Compares pointers: the cache hands back the very object provided, not a copy.
  EXPECT_EQ(resources.Load<TextAsset>("Util/Made"), made);
  EXPECT_EQ(resources.Load<Prefab>("Util/Made"), nullptr);  // only as its own kind
  resources.Provide<TextAsset>("Util/Hello", std::make_shared<const TextAsset>("instead"));
  EXPECT_EQ(resources.Load<TextAsset>("Util/Hello")->text(), "instead");
  // These are the roots the fixture had already set, so even setting the same list again drops the
  // provided entries.
  resources.SetRoots({Data("good")});
  EXPECT_EQ(resources.Load<TextAsset>("Util/Made"), nullptr);
  EXPECT_EQ(resources.Load<TextAsset>("Util/Hello")->text(), "hello from the sources");
}

TEST_F(AssetsTest, CachesUntilReleasedWhileHoldersKeepTheirCopy) {
  // Held to the end on purpose: while this object lives, a reloaded one cannot reuse its address,
  // so comparing the pointers below is meaningful.
  const auto first = resources.Load<TextAsset>("Util/Hello");
  EXPECT_EQ(resources.Load<TextAsset>("Util/Hello"), first);
  EXPECT_TRUE(resources.IsCached<TextAsset>("Util/Hello"));

  EXPECT_TRUE(resources.Release<TextAsset>("Util/Hello"));
  EXPECT_FALSE(resources.IsCached<TextAsset>("Util/Hello"));
  // Nothing is cached any more, so a second release reports false.
  EXPECT_FALSE(resources.Release<TextAsset>("Util/Hello"));
  EXPECT_EQ(first->text(), "hello from the sources");

  const auto second = resources.Load<TextAsset>("Util/Hello");
  EXPECT_NE(second, first);
  EXPECT_EQ(second->text(), first->text());
}

TEST_F(AssetsTest, PathsThatLeaveTheRootsAreNotFound) {
  const std::string outside = Data("good") + "/Util/Hello";  // exists, but absolute
  // Util/../Util/Hello would resolve to a real file inside the root, yet any parent step is
  // refused. The last path is 10 characters plus a zero byte; without the explicit length 11 the
  // string would stop at the zero and become the good path.
  for (const std::string& path : {std::string("../good/Util/Hello"), std::string("Util/../Util/Hello"),
                                 std::string(".."), outside, std::string("Util\\Hello"), std::string(""),
                                 std::string("C:Util/Hello"), std::string("Util/Hello\0", 11)}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(resources.Load<TextAsset>(path), nullptr);
  }
  resources.SetRoots({Data("good/Util")});
  EXPECT_EQ(resources.Load<TextAsset>("../Util/Hello"), nullptr);
  // Shows that the new root itself works, so the null above comes from the path.
  EXPECT_NE(resources.Load<TextAsset>("Hello"), nullptr);
  // Dots inside names are ordinary characters.
  EXPECT_TRUE(Resources::IsSafePath("Sound/SFX/Flap..1"));
}

TEST_F(AssetsTest, OtherModulesAddKindsWithTheirOwnDecoder) {
  int decoded = 0;
  // The decoder stays registered after this body ends and refers to a local counter, so no Blob
  // may be loaded later than that.
  resources.RegisterType<Blob>(".txt", [&decoded](const ResourceFile& f) {
    ++decoded;
    return std::make_shared<const Blob>(Blob{f.path, f.file, f.bytes});
  });
  EXPECT_TRUE(resources.IsRegistered<Blob>());
  const auto blob = resources.Load<Blob>("Util/Hello");
  ASSERT_NE(blob, nullptr);
  EXPECT_EQ(blob->path, "Util/Hello");
  EXPECT_EQ(blob->file, "Util/Hello.txt");
  EXPECT_EQ(blob->bytes, "hello from the sources");
  // Same file, two kinds: each has its own cache entry.
  resources.Load<Blob>("Util/Hello");
  EXPECT_EQ(decoded, 1);
  EXPECT_NE(resources.Load<TextAsset>("Util/Hello"), nullptr);
}

TEST(ResourcesRoots, DefaultToGeneratedThenSourceResourcesFromTheEnvironment) {
  const char* names[] = {"FF_GENERATED_RESOURCES", "FF_RESOURCES"};
  std::optional<std::string> saved[2];
  // The values are copied because setenv may invalidate what getenv returned. An empty optional
  // means the variable was unset, which differs from set but empty.
  for (int i = 0; i < 2; ++i) {
    if (const char* v = std::getenv(names[i])) saved[i] = v;
  }
  ::setenv("FF_GENERATED_RESOURCES", "/gen", 1);
  ::setenv("FF_RESOURCES", "/src", 1);
  {
    Engine engine;
    EXPECT_EQ(engine.Service<Resources>().roots(), (std::vector<std::string>{"/gen", "/src"}));
  }
  ::unsetenv("FF_GENERATED_RESOURCES");
  {
    Engine engine;
    // An unset variable adds no root at all, not an empty one.
    EXPECT_EQ(engine.Service<Resources>().roots(), (std::vector<std::string>{"/src"}));
  }
  // The environment belongs to the whole process, so it is put back for later tests. The checks
  // above are EXPECT, which lets a failing test still get here.
  for (int i = 0; i < 2; ++i) {
    if (saved[i]) {
      ::setenv(names[i], saved[i]->c_str(), 1);
    } else {
      ::unsetenv(names[i]);
    }
  }
}

}  // namespace
}  // namespace ff::test

// Templates and materials through the resource loader, and its file-not-found error.
#include <gmock/gmock.h>

#include "TestEngine.h"
#include "game/services/ResourceLoader.h"
#include "platform/assets/ContentError.h"
#include "platform/assets/FileNotFoundError.h"
#include "platform/assets/Resources.h"
#include "platform/core/Prefab.h"
#include "platform/render/Material.h"

namespace ff::test {
namespace {

// Loads templates and materials from a test asset folder and checks both the values read and the
// errors raised. The fixture's constructor points the engine's Resources at that folder before a
// test body runs, and the static ResourceLoader calls then look there by path without extension. A
// resource that can't be found raises FileNotFoundError, whose text NotFoundMessage hands back for
// comparison, while a malformed material raises ContentError naming the file, the place and what
// was expected.
class ResourceLoaderTest : public EngineTest {
 protected:
  ResourceLoaderTest() { engine.Service<Resources>().SetRoots({std::string(FF_TEST_DATA) + "/assets/loader"}); }

  // Only FileNotFoundError is turned into text; another exception type escapes and fails the test.
  // A load that succeeds gives "no error", which cannot equal the fixed message.
  template <class F>
  static std::string NotFoundMessage(F&& load) {
    try {
      load();
    } catch (const FileNotFoundError& e) {
      return e.what();
    }
    return "no error";
  }
};

TEST_F(ResourceLoaderTest, LoadsTemplatesAndMaterialsByPath) {
  const auto prefab = ResourceLoader::LoadPrefab("Prefabs/Thing");
  ASSERT_NE(prefab, nullptr);
  EXPECT_EQ(prefab->root().tag, "Coin");

  const auto glow = ResourceLoader::LoadMaterial("Materials/Glow");
  ASSERT_NE(glow, nullptr);
  EXPECT_EQ(glow->name(), "Glow");
  EXPECT_EQ(glow->color(), Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(glow->GetColor("_Color1"), Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(glow->GetColor("_Color2"), Color(0.0f, 0.0f, 1.0f, 0.25f));
  EXPECT_EQ(glow->GetVector("_Plane"), Vec4(0.0f, 1.0f, 0.0f, -2.0f));
  EXPECT_EQ(glow->GetVector("_ColorDimCurve"), Vec4(0.5f, 2.0f, 0.0f, 0.0f));
  EXPECT_FLOAT_EQ(glow->GetFloat("_Strength"), 0.75f);
  EXPECT_FALSE(glow->HasFloat("_Missing"));
  // An absent colour reads as clear instead of raising an error.
  EXPECT_EQ(glow->GetColor("_Missing"), Color::Clear());
  // Shared: a second load is the same material.
  EXPECT_EQ(ResourceLoader::LoadMaterial("Materials/Glow"), glow);
}

TEST_F(ResourceLoaderTest, MaterialInstancesChangeWithoutTouchingTheShared) {
  const auto shared = ResourceLoader::LoadMaterial("Materials/Glow");
  const auto mine = shared->Instance();
  mine->SetColor(Color::Red());
  mine->SetVector("_Plane", Vec4(1.0f));
  EXPECT_EQ(mine->color(), Color::Red());
  EXPECT_EQ(shared->color(), Color(1.0f, 0.5f, 0.0f, 1.0f));
  EXPECT_EQ(shared->GetVector("_Plane"), Vec4(0.0f, 1.0f, 0.0f, -2.0f));
  // A value the instance never set still reads as the shared material's.
  EXPECT_FLOAT_EQ(mine->GetFloat("_Strength"), 0.75f);
}

TEST_F(ResourceLoaderTest, MissingResourcesRaiseTheFixedMessage) {
  const std::string fixed = "...no file found - please check the configuration";
  EXPECT_EQ(NotFoundMessage([] { ResourceLoader::LoadPrefab("Prefabs/Nowhere"); }), fixed);
  // Another kind at the same path is missing too: a text and a material, no template.
  EXPECT_EQ(NotFoundMessage([] { ResourceLoader::LoadPrefab("Prefabs/OnlyText"); }), fixed);
  EXPECT_EQ(NotFoundMessage([] { ResourceLoader::LoadMaterial("Prefabs/OnlyText"); }), fixed);
  EXPECT_EQ(NotFoundMessage([] { ResourceLoader::LoadMaterial("Materials/Nowhere"); }), fixed);
  // On disk this path leads back to the template the first test loads, yet a path climbing out of
  // the root must count as not found.
  EXPECT_EQ(NotFoundMessage([] { ResourceLoader::LoadPrefab("../loader/Prefabs/Thing"); }), fixed);
  // Template and material can share one path: the kind asked for decides which is loaded.
  EXPECT_NE(ResourceLoader::LoadMaterial("Prefabs/Thing"), nullptr);
}

TEST_F(ResourceLoaderTest, BrokenMaterialsNameFileAndPlace) {
  struct Case {
    const char* path;
    const char* pointer;
    const char* expected;
  };
  const Case cases[] = {
      {"Materials/ShortColor", "/colors/_Color", "expected a colour"},
      {"Materials/LongVector", "/vectors/_Plane", "expected an array of 2 to 4 numbers"},
      {"Materials/TextFloat", "/floats/_Strength", "expected a number"},
      {"Materials/Typo", "/colours", "unknown field of a material"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    try {
      ResourceLoader::LoadMaterial(c.path);
      // Non-fatal, so the remaining cases still run.
      ADD_FAILURE() << "no content error";
    } catch (const ContentError& e) {
      // The error names the file with its suffix, so "Materials/Typo" is reported as
      // "Materials/Typo.material.json".
      EXPECT_EQ(e.file(), std::string(c.path) + ".material.json");
      EXPECT_EQ(e.pointer(), c.pointer);
      EXPECT_THAT(e.expected(), ::testing::HasSubstr(c.expected));
    }
  }
}

}  // namespace
}  // namespace ff::test
